#pragma once

#include <QByteArray>
#include <QString>

namespace io {

// A file that the programs read although another machine may have put it there (a file of the share or of a data
// folder): opened for reading only when it is a regular file, without blocking (a FIFO under its name would hold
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
    QString problem() const { return m_problem; }
    qint64 size() const { return m_size; }
    // Up to `length` bytes from `offset` (fewer at the end of the file or on an error).
    QByteArray read(qint64 offset, qint64 length) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    QString m_problem;
};

} // namespace io
