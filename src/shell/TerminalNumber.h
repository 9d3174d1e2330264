#pragma once

#include <QDate>
#include <QString>

namespace shell {

// The tablet's terminal number, taken from the last character of the executable's name (a copy or link named
// "VelmarisRerizu3" is terminal 3), and the texts built from it.
class TerminalNumber
{
public:
    // Two characters: a digit d gives "0d", "0" gives "01" (there is no terminal 0); any other last character is
    // kept as it is.
    static QString fromExeName(const QString &exeName);
    // The number without its leading zero, as the transfer program reads it: "03" gives "3".
    static QString published(const QString &terminalNo);
    // The main window's caption for that number and day.
    static QString caption(const QString &published, const QDate &today);
};

} // namespace shell
