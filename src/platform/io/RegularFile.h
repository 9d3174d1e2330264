#pragma once

#include <QByteArray>
#include <QString>

namespace io {

// A file that the programs read although another machine may have put it there (a file of the share or of a data
// folder): opened for reading (see GuardedOpen.h) only when it is a regular file, without blocking (a FIFO under its name would hold
// the program for ever) and without following a link at its last name, the type checked on the descriptor held.
// Anything else is not opened: isOpen() is false and problem() says why.
class RegularFile
{
public:
    explicit RegularFile(const QString &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Nothing at all under the name (not even a link): the one case a caller may take for "no such file yet".
    bool missing() const { return m_missing; }
    QString problem() const { return m_problem; }
    qint64 size() const { return m_size; }
    unsigned permissions() const { return m_permissions; }
    // Up to `length` bytes from `offset` (fewer at the end of the file or on an error).
    QByteArray read(qint64 offset, qint64 length) const;
    // A descriptor of its own on the same open file, for a library that reads through one and closes it when done
    // (close-on-exec); -1 when not open or on an error.
    int duplicateDescriptor() const;

private:
    int m_fd = -1;
    bool m_missing = false;
    qint64 m_size = 0;
    unsigned m_permissions = 0;
    QString m_problem;
};

} // namespace io
