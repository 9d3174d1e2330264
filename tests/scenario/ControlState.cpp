/*
 * Reads the visible state of Qt objects by trying casts to known classes in turn, and refuses
 * those a user could not act on. Actions are tested ahead of widgets because a QAction is not a
 * QWidget yet has its own visible and enabled flags. The describing and reachability methods build
 * on the same shown and enabled tests, so a control reported as hidden is also one that cannot be
 * reached.
 */
#include "ControlState.h"

#include "ScenarioError.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a real one and must survive the removal of the single ones,
    // so it is parked as \x01 meanwhile: "Save && E&xit" becomes "Save \x01 Exit" and then "Save &
    // Exit".
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

bool checked(const QObject &control)
{
    if (const auto *action = qobject_cast<const QAction *>(&control))
        return action->isCheckable() && action->isChecked();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->isCheckable() && button->isChecked();
    if (const auto *group = qobject_cast<const QGroupBox *>(&control))
        return group->isCheckable() && group->isChecked();
    return false;
}

} // namespace

bool ControlState::shown(const QObject &control)
{
    if (const auto *action = qobject_cast<const QAction *>(&control))
        return action->isVisible();
    // isVisible also takes the parents into account: a box in a hidden frame counts as hidden.
    if (const auto *widget = qobject_cast<const QWidget *>(&control))
        return widget->isVisible();
    // An object that is neither action nor widget has nothing to hide, so it passes as shown, and
    // as enabled below.
    return true;
}

bool ControlState::enabled(const QObject &control)
{
    if (const auto *action = qobject_cast<const QAction *>(&control))
        return action->isEnabled();
    if (const auto *widget = qobject_cast<const QWidget *>(&control))
        return widget->isEnabled();
    return true;
}

QString ControlState::text(const QObject &control)
{
    if (const auto *action = qobject_cast<const QAction *>(&control))
        return withoutMnemonic(action->text());
    // Comes before the class tests, so that a widget standing as its own window answers with its
    // title.
    if (const auto *widget = qobject_cast<const QWidget *>(&control); widget && widget->isWindow())
        return widget->windowTitle();
    // displayText gives what is on the screen, so a password box yields its mask characters and
    // not its content.
    if (const auto *box = qobject_cast<const QLineEdit *>(&control))
        return box->displayText();
    // The time is added when the editor shows hours. The format is fixed, so the result does not
    // change with the editor's own display format.
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(&control))
        return date->dateTime().toString(date->displayedSections() & QDateTimeEdit::HourSection
                                             ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                             : QStringLiteral("yyyy-MM-dd"));
    if (const auto *combo = qobject_cast<const QComboBox *>(&control))
        return combo->currentText();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return withoutMnemonic(button->text());
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(&control))
        return group->title();
    if (const auto *menu = qobject_cast<const QMenu *>(&control))
        return withoutMnemonic(menu->title());
    // QListWidget is itself a QAbstractItemView, so it must be tested first. Without a current
    // item the text is empty.
    if (const auto *list = qobject_cast<const QListWidget *>(&control))
        return list->currentItem() ? list->currentItem()->text() : QString();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&control))
        return view->currentIndex().data(Qt::DisplayRole).toString();
    if (const auto *edit = qobject_cast<const QTextEdit *>(&control))
        return edit->toPlainText();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(&control))
        return edit->toPlainText();
    // Other classes answer through a property named text; if they have none, the result is empty.
    return control.property("text").toString();
}

QString ControlState::describe(const QObject &control)
{
    // The text of a hidden control is withheld, so output cannot show what a user would not see.
    if (!shown(control))
        return QStringLiteral("hidden");
    QString result = text(control);
    if (checked(control))
        result += QStringLiteral(" checked");
    if (!enabled(control))
        result += QStringLiteral(" disabled");
    return result;
}

void ControlState::requireReachable(const QObject &control, const QString &name)
{
    // Tested before enabled, so a control that is both hidden and disabled is reported as hidden.
    if (!shown(control))
        throw ScenarioError(QStringLiteral("%1 is hidden: it cannot be reached").arg(name));
    if (!enabled(control))
        throw ScenarioError(QStringLiteral("%1 is disabled: it cannot be reached").arg(name));
}

QWidget &ControlState::reachable(QObject &control, const QString &name)
{
    // A menu item fails here because it is no widget; requireReachable accepts it.
    auto *widget = qobject_cast<QWidget *>(&control);
    if (!widget)
        throw ScenarioError(QStringLiteral("%1 is not a control on the screen").arg(name));
    requireReachable(control, name);
    return *widget;
}
