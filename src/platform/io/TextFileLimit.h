#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace io {

// The programs' text files (FatSatir.Dat, Firmam.txt, SeriNo.txt) hold a few lines, but lie where another machine may
// write them (the data folder, the share): each is read only up to a size far above what it holds, and one larger
// is refused, named, rather than taken into memory whole (a file of a few megabytes of values becomes hundreds of
// megabytes of them).
inline constexpr qint64 kMostTextFileBytes = 64 * 1024;

// A file larger than the programs read. what() names it and the bound.
class FileTooLarge : public std::runtime_error
{
public:
    FileTooLarge(const QString &file, qint64 most);
    const QString &file() const { return m_file; }

private:
    QString m_file;
};

// The whole content of the text file at `path`, opened as a RegularFile (a regular file only, without blocking or
// following a link at its name). Throws FileTooLarge when it holds more than `most` bytes (nothing of it is read
// then); returns nothing, with `problem` saying why, when it cannot be opened or read whole.
std::optional<QByteArray> readWhole(const QString &path, QString &problem, qint64 most = kMostTextFileBytes);

} // namespace io
