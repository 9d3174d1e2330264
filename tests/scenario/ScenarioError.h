#pragma once

#include <QString>

#include <stdexcept>

// What stops a scenario: the line of the script and why. A command that fails throws it with line 0; the runner,
// which knows which line it is running, fills the line in.
class ScenarioError : public std::runtime_error
{
public:
    explicit ScenarioError(const QString &why, int line = 0)
        : std::runtime_error(why.toStdString()), m_why(why), m_line(line)
    {
    }

    const QString &why() const { return m_why; }
    int line() const { return m_line; }

private:
    QString m_why;
    int m_line;
};
