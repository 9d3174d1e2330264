#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal standing in for a serial barcode scanner: the program opens `path()` as its serial port, and
// send() writes as the scanner would. The terminal side is held open in raw mode, so that bytes sent before the
// program opens the port wait there unchanged.
class PseudoTerminal
{
public:
    PseudoTerminal(); // throws std::runtime_error when none can be had
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    QString path() const { return m_path; }
    bool send(const QByteArray &bytes) const;

private:
    int m_master = -1;
    int m_terminal = -1;
    QString m_path;
};
