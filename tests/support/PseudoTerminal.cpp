/*
 * Opens both ends of a pseudo-terminal, puts the terminal end in raw mode and keeps its path for
 * the program under test. Bytes that send() writes to the master end come out at that path.
 */
#include "support/PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char *name = m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0 ? ::ptsname(m_master)
                                                                                              : nullptr;
    if (name)
        m_terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (m_terminal < 0 || ::tcgetattr(m_terminal, &raw) != 0) {
        // Taken before the close calls, which may change errno.
        const std::string why = std::strerror(errno);
        // The destructor does not run for a constructor that throws, so both ends are closed by
        // hand.
        if (m_terminal >= 0)
            ::close(m_terminal);
        if (m_master >= 0)
            ::close(m_master);
        throw std::runtime_error("no pseudo-terminal: " + why);
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(m_terminal, TCSANOW, &raw);
    m_path = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_terminal >= 0)
        ::close(m_terminal);
    if (m_master >= 0)
        ::close(m_master);
    m_terminal = m_master = -1;
}

bool PseudoTerminal::send(const QByteArray &bytes) const
{
    // A partly accepted write counts as failure.
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}
