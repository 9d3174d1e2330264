#include "platform/io/TextFileLimit.h"

#include <QFile>

namespace io {

FileTooLarge::FileTooLarge(const QString &file, qint64 most)
    : std::runtime_error(QStringLiteral("%1 is larger than the %2 bytes the programs read of such a file")
                             .arg(file)
                             .arg(most)
                             .toStdString()),
      m_file(file)
{
}

QByteArray readWhole(QFile &file, qint64 most)
{
    QByteArray bytes = file.read(most + 1);
    if (bytes.size() > most)
        throw FileTooLarge(file.fileName(), most);
    return bytes;
}

} // namespace io
