#pragma once

#include <QString>
#include <Qt>

// One key as a script names it: "Enter", "Escape", "Delete", "Back", "Tab", "Up", "Down", "Left", "Right", "Home",
// "End", "PageUp", "PageDown", "Space", "F1".."F12" or a single character, with modifiers joined by "+"
// ("Ctrl+Delete", "Alt+Up", "Shift+Tab"). A name that is none of these throws ScenarioError.
struct KeyStroke
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types, "" for none

    static KeyStroke parse(const QString &name);
    // The key that types one character.
    static KeyStroke ofCharacter(QChar character);
    // "Ctrl", "Shift", "Alt", "Ctrl+Shift"; throws ScenarioError for another word.
    static Qt::KeyboardModifiers modifiersOf(const QString &names);
};
