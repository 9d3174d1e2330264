#pragma once

#include <QString>
#include <QStringList>

// Everything a scenario shows, one line per fact on standard output, and what `expect` compares with: the lines of
// the last looking command and every message line since the previous check.
class ScenarioOutput
{
public:
    // The lines of a looking command; they replace the previous look.
    void look(const QStringList &lines);
    // A message box, an input box or a note of the runner ("program: ended").
    void message(const QString &line);
    void error(int line, const QString &why);

    // Whether the last look or a message since the previous check holds the text. Line breaks in the text may
    // span lines of the look, or stand for the "\n" that line breaks inside a value are printed as.
    bool holds(const QString &text) const;
    // A check looked at the messages logged so far: the next step that runs the program drops them, so that the
    // checks after one step all see that step's messages.
    void checked() { m_checked = true; }
    void stepStarts();

    // A value in one line: line breaks and tabs written as \n and \t.
    static QString oneLine(const QString &value);

private:
    static void print(const QString &line);

    QStringList m_look;
    QStringList m_messages;
    bool m_checked = false;
};
