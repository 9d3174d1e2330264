/*
 * Turns a script's control name into a live Qt object by splitting off a window name, rewriting an
 * array index and searching the object tree below the chosen window. Objects are looked up afresh
 * on each call, so windows opened or closed between commands are taken into account.
 */
#include "ControlResolver.h"

#include "ProgramHost.h"
#include "ScenarioError.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

ControlResolver::ControlResolver(const ProgramHost &host) : m_host(host)
{
}

QString ControlResolver::objectName(const QString &scriptName)
{
    // Anchored at both ends, so an index counts only as digits in brackets at the very end:
    // "Text1(0)" gives "Text1" and "0", while "Text1(a)" stays unchanged.
    static const QRegularExpression element(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch match = element.match(scriptName);
    if (!match.hasMatch())
        return scriptName;
    return match.captured(1) + u'_' + match.captured(2);
}

QWidget *ControlResolver::window(const QString &name) const
{
    QWidget *main = m_host.mainWindow();
    if (main && main->objectName() == name)
        return main;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name && top->isWindow())
            return top;
    }
    if (main) {
        for (QWidget *child : main->findChildren<QWidget *>(name)) {
            if (child->isWindow())
                return child;
        }
    }
    return nullptr;
}

QObject *ControlResolver::find(const QString &name) const
{
    if (!m_host.running())
        throw ScenarioError(QStringLiteral("%1: the program is not running").arg(name));
    QWidget *scope = m_host.mainWindow();
    QString control = name;
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        scope = window(name.left(dot));
        if (!scope)
            throw ScenarioError(QStringLiteral("no window named %1").arg(name.left(dot)));
        control = name.mid(dot + 1);
    }
    const QString wanted = objectName(control);
    // findChild looks at descendants and not at the object itself, so the window's own name is
    // compared first.
    if (scope->objectName() == wanted)
        return scope;
    if (QObject *found = scope->findChild<QObject *>(wanted))
        return found;
    // A name that gave a window is not searched for elsewhere; a plain name may still mean another
    // window.
    if (dot < 0) {
        if (QWidget *other = window(wanted))
            return other;
    }
    throw ScenarioError(QStringLiteral("no control named %1").arg(name));
}
