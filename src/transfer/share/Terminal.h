#pragma once

#include <QString>

#include <optional>

namespace transfer {

// This tablet's terminal number: one digit 1-9, checked once where it is made, so that what takes a Terminal
// checks nothing of its own. Its digit goes into codes, records and selections as text (a delivery column's name
// among them), which is why nothing else may form one.
class Terminal
{
public:
    // Throws std::invalid_argument for anything but one digit 1-9.
    explicit Terminal(const QString &digit);
    // The terminal the setting names; none for anything but one digit 1-9.
    static std::optional<Terminal> fromSetting(const QString &stored);

    const QString &digit() const { return m_digit; }
    // Its own delivery column in the journal: "Tablet" followed by the digit.
    QString journalColumn() const { return QStringLiteral("Tablet") + m_digit; }

    bool operator==(const Terminal &) const = default;

private:
    QString m_digit;
};

} // namespace transfer
