/*
 * Reads a whole file into memory within a size bound, telling an oversized file (an exception)
 * from an unreadable one (no value and a reason).
 */
#include "platform/io/TextFileLimit.h"

#include "platform/io/RegularFile.h"

namespace io {

FileTooLarge::FileTooLarge(const QString &file, qint64 most)
    : std::runtime_error(QStringLiteral("%1 is larger than the %2 bytes the programs read of such a file")
                             .arg(file)
                             .arg(most)
                             .toStdString()),
      m_file(file)
{
}

std::optional<QByteArray> readWhole(const QString &path, QString &problem, qint64 most)
{
    const RegularFile file(path);
    if (!file.isOpen()) {
        problem = file.problem();
        return std::nullopt;
    }
    // Exactly `most` bytes are still accepted.
    if (file.size() > most)
        throw FileTooLarge(path, most);
    QByteArray bytes = file.read(0, file.size());
    // A short read is reported as a failure, so callers do not parse a cut-off file.
    if (bytes.size() != file.size()) {
        problem = QStringLiteral("cannot read it whole");
        return std::nullopt;
    }
    return bytes;
}

} // namespace io
