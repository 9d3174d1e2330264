#pragma once

#include <QObject>
#include <QString>

class ProgramHost;
class QWidget;

// Finds a control by the name a script gives it, through the windows' object names: "Text1(0)" is element 0 of
// the array Text1, which the windows name "Text1_0"; "Form2.Command1(3)" is a control of the window Form2; a name
// without a window is a control of the program's main window, or the window itself. Widgets, menu items, menus and
// data controls are all controls. A name that finds nothing throws ScenarioError.
class ControlResolver
{
public:
    explicit ControlResolver(const ProgramHost &host);

    QObject *find(const QString &name) const;
    template <typename T>
    T *findAs(const QString &name, const char *what) const;

    // "Text1(0)" -> "Text1_0"; a name without an index stays as it is.
    static QString objectName(const QString &scriptName);

private:
    QWidget *window(const QString &name) const;

    const ProgramHost &m_host;
};

#include "ScenarioError.h"

template <typename T>
T *ControlResolver::findAs(const QString &name, const char *what) const
{
    if (auto *found = qobject_cast<T *>(find(name)))
        return found;
    throw ScenarioError(QStringLiteral("%1 is not %2").arg(name, QString::fromLatin1(what)));
}
