/*
 * Carries out the commands that put values into controls or move the focus. Typing and single keys
 * go through UserInput as key strokes, whereas setting and choosing call the widget's own methods,
 * so handlers tied to keys do not see them. Apart from blur, each command first passes through
 * reach, which throws if the control is missing, hidden or disabled.
 */
#include "EntryCommands.h"

#include "ControlResolver.h"
#include "ControlState.h"
#include "ScenarioError.h"
#include "UserInput.h"

#include "platform/ui/DTPicker.h"
#include "shell/Label.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTextEdit>

EntryCommands::EntryCommands(ScenarioContext &context) : m_context(context)
{
}

// The map keeps this in its handlers, so the object has to live as long as they may be called.
void EntryCommands::registerInto(CommandMap &map)
{
    map[QStringLiteral("type")] = [this](const Command &c) { type(c); };
    map[QStringLiteral("set")] = [this](const Command &c) { set(c); };
    map[QStringLiteral("key")] = [this](const Command &c) { key(c); };
    map[QStringLiteral("focus")] = [this](const Command &c) { focus(c); };
    map[QStringLiteral("blur")] = [this](const Command &c) { blur(c); };
    map[QStringLiteral("choose")] = [this](const Command &c) { choose(c); };
}

QWidget &EntryCommands::reach(const Command &command) const
{
    return ControlState::reachable(*m_context.controls.find(command.arg(0)), command.arg(0));
}

void EntryCommands::type(const Command &command)
{
    QWidget &widget = reach(command);
    // A key stroke can run program code that deletes the widget, so the pointer is checked again
    // before each character. If the widget goes after the last one, the command still succeeds.
    const QPointer<QWidget> alive(&widget);
    UserInput::focus(widget);
    for (const QChar character : command.arg(1)) {
        if (!alive)
            throw ScenarioError(QStringLiteral("%1 went away while typing").arg(command.arg(0)));
        UserInput::key(*alive, KeyStroke::ofCharacter(character));
    }
}

void EntryCommands::key(const Command &command)
{
    // Parsed first, so a bad key name stops the command before the focus moves and sets off focus
    // handlers.
    const KeyStroke stroke = KeyStroke::parse(command.arg(1));
    QWidget &widget = reach(command);
    UserInput::focus(widget);
    UserInput::key(widget, stroke);
}

// One write, as code or a paste would make it: one change event.
void EntryCommands::set(const Command &command)
{
    QWidget &widget = reach(command);
    const QString &value = command.arg(1);
    // The order of the casts decides how a value is read: a DTPicker is caught before the general
    // date editor and takes a date alone, without a time.
    if (auto *picker = qobject_cast<ui::DTPicker *>(&widget)) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            throw ScenarioError(QStringLiteral("\"%1\" is not a date yyyy-mm-dd").arg(value));
        picker->setValue(date);
    } else if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(&widget)) {
        // Both forms are tried because a value fits at most one of them: "2024-05-01 13:30:00"
        // keeps its time, while "2024-05-01" is set to the start of that day.
        const QDateTime moment = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        if (!moment.isValid() && !date.isValid())
            throw ScenarioError(QStringLiteral("\"%1\" is not a date or time").arg(value));
        dateEdit->setDateTime(moment.isValid() ? moment : date.startOfDay());
    } else if (auto *box = qobject_cast<QLineEdit *>(&widget)) {
        box->setText(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(&widget); combo && combo->isEditable()) {
        combo->setEditText(value);
    } else if (auto *label = qobject_cast<shell::Label *>(&widget)) {
        label->setCaption(value);
    } else if (auto *spin = qobject_cast<QSpinBox *>(&widget)) {
        spin->setValue(value.toInt());
    } else if (auto *edit = qobject_cast<QTextEdit *>(&widget)) {
        edit->setPlainText(value);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(&widget)) {
        plain->setPlainText(value);
    } else {
        // A combo box that is not editable ends up here too, as its text can change only by
        // picking an entry.
        throw ScenarioError(QStringLiteral("%1 takes no text (choose picks a list's entry)").arg(command.arg(0)));
    }
}

void EntryCommands::focus(const Command &command)
{
    UserInput::focus(reach(command));
}

// Does not go through reach, so the focus can also be taken from a control that is hidden or
// disabled. No other control is given the focus in its place.
void EntryCommands::blur(const Command &command)
{
    auto *widget = qobject_cast<QWidget *>(m_context.controls.find(command.arg(0)));
    if (!widget)
        throw ScenarioError(QStringLiteral("%1 is not a control on the screen").arg(command.arg(0)));
    widget->clearFocus();
}

void EntryCommands::choose(const Command &command)
{
    QWidget &widget = reach(command);
    const QString &wanted = command.arg(1);
    if (auto *combo = qobject_cast<QComboBox *>(&widget)) {
        // An exact match wins. Otherwise the first entry equal apart from outer blanks is taken,
        // so "Elma" finds "Elma  "; the loop stops as soon as index is no longer negative.
        int index = combo->findText(wanted, Qt::MatchExactly);
        for (int i = 0; index < 0 && i < combo->count(); ++i) {
            if (combo->itemText(i).trimmed() == wanted.trimmed())
                index = i;
        }
        if (index < 0)
            throw ScenarioError(QStringLiteral("%1 has no entry \"%2\"").arg(command.arg(0), wanted));
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so both signals are sent by hand. They go out even if the entry was already current, as
        // when a user picks it again.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return;
    }
    if (auto *list = qobject_cast<QListWidget *>(&widget)) {
        const QList<QListWidgetItem *> found = list->findItems(wanted, Qt::MatchExactly);
        if (found.isEmpty())
            throw ScenarioError(QStringLiteral("%1 has no entry \"%2\"").arg(command.arg(0), wanted));
        // The item is made current before the click is signalled, so a handler that reads the
        // current item finds the new one. Of several equal entries the first is taken.
        list->setCurrentItem(found.first());
        emit list->itemClicked(found.first());
        return;
    }
    throw ScenarioError(QStringLiteral("%1 is neither a combo box nor a list").arg(command.arg(0)));
}
