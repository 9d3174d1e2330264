/*
 * Translates key names and characters from a script into a Qt key code, modifiers and typed text.
 * A combined name is cut at its last joining "+": the left part goes through the modifier names,
 * the right part is tried as a single character, then as a named key, then as a function key.
 * Names are matched without regard to case, and an unknown one throws ScenarioError.
 */
#include "KeyStroke.h"

#include "ScenarioError.h"

#include <QStringList>

#include <map>

namespace {

Qt::KeyboardModifier modifier(const QString &name)
{
    if (name.compare(QStringLiteral("Ctrl"), Qt::CaseInsensitive) == 0)
        return Qt::ControlModifier;
    if (name.compare(QStringLiteral("Shift"), Qt::CaseInsensitive) == 0)
        return Qt::ShiftModifier;
    if (name.compare(QStringLiteral("Alt"), Qt::CaseInsensitive) == 0)
        return Qt::AltModifier;
    throw ScenarioError(QStringLiteral("\"%1\" is no modifier (Ctrl, Shift, Alt)").arg(name));
}

} // namespace

// An empty text splits into one empty name and therefore throws, so parse calls this only when it
// has found a joining "+".
Qt::KeyboardModifiers KeyStroke::modifiersOf(const QString &names)
{
    Qt::KeyboardModifiers result;
    for (const QString &name : names.split(u'+'))
        result |= modifier(name);
    return result;
}

// The key code ignores case while the text keeps it: both "a" and "A" give Qt::Key_A, and no Shift
// is added for the capital. A line feed becomes Return with the text "\r".
KeyStroke KeyStroke::ofCharacter(QChar character)
{
    if (character == u'\n')
        return {Qt::Key_Return, {}, QStringLiteral("\r")};
    if (character == u'\t')
        return {Qt::Key_Tab, {}, QStringLiteral("\t")};
    // Qt's key codes of printable characters are their upper-case code points.
    return {int(character.toUpper().unicode()), {}, QString(character)};
}

KeyStroke KeyStroke::parse(const QString &name)
{
    static const std::map<QString, std::pair<int, QString>> named = {
        {QStringLiteral("enter"), {Qt::Key_Return, QStringLiteral("\r")}},
        {QStringLiteral("escape"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
        {QStringLiteral("delete"), {Qt::Key_Delete, QStringLiteral("\x7f")}},
        {QStringLiteral("back"), {Qt::Key_Backspace, QStringLiteral("\b")}},
        {QStringLiteral("tab"), {Qt::Key_Tab, QStringLiteral("\t")}},
        {QStringLiteral("space"), {Qt::Key_Space, QStringLiteral(" ")}},
        {QStringLiteral("up"), {Qt::Key_Up, {}}},
        {QStringLiteral("down"), {Qt::Key_Down, {}}},
        {QStringLiteral("left"), {Qt::Key_Left, {}}},
        {QStringLiteral("right"), {Qt::Key_Right, {}}},
        {QStringLiteral("home"), {Qt::Key_Home, {}}},
        {QStringLiteral("end"), {Qt::Key_End, {}}},
        {QStringLiteral("pageup"), {Qt::Key_PageUp, {}}},
        {QStringLiteral("pagedown"), {Qt::Key_PageDown, {}}},
    };
    // The key is what follows the last "+", unless the key itself is "+".
    const qsizetype split = name.size() > 1 ? name.lastIndexOf(u'+', name.size() - 2) : -1;
    // In "Ctrl++" the search starts before the last character and finds index 4, leaving "Ctrl"
    // and the key "+".
    const QString keyName = split < 0 ? name : name.mid(split + 1);
    const Qt::KeyboardModifiers modifiers = split < 0 ? Qt::KeyboardModifiers() : modifiersOf(name.left(split));

    KeyStroke stroke;
    if (keyName.size() == 1) {
        stroke = ofCharacter(keyName.at(0));
    } else if (const auto found = named.find(keyName.toLower()); found != named.end()) {
        stroke = {found->second.first, {}, found->second.second};
    } else {
        bool ok = false;
        // "F5" gives 5 and so Key_F1 + 4. A lone "F" never gets here, as it was taken as a
        // character above.
        const int number = keyName.startsWith(u'F', Qt::CaseInsensitive) ? keyName.mid(1).toInt(&ok) : 0;
        if (!ok || number < 1 || number > 12)
            throw ScenarioError(QStringLiteral("\"%1\" is no key").arg(name));
        stroke = {Qt::Key_F1 + number - 1, {}, {}};
    }
    // Set after the branches, since each of them replaces the whole stroke.
    stroke.modifiers = modifiers;
    // Ctrl and Alt combinations type nothing, so their text is dropped; Shift alone leaves it in
    // place.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        stroke.text.clear();
    return stroke;
}
