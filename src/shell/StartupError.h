#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// A start-up step that failed: the text names what failed, in the words the user reads in the one message box
// before the program ends.
class StartupError : public std::runtime_error
{
public:
    explicit StartupError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace shell
