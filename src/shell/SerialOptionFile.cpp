#include "shell/SerialOptionFile.h"

#include "platform/io/WinPath.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/SequentialFile.h"

namespace shell {

namespace {

constexpr qsizetype kQuotedLength = 80;

// What the message quotes of a file that holds no Boolean: its first line, cut short, as a file of any size may
// stand there.
QString firstLineOf(const QString &file)
{
    QString line = vb::SequentialReader(file).lineInput();
    if (line.size() > kQuotedLength)
        line = line.left(kQuotedLength) + QStringLiteral("…");
    return line;
}

} // namespace

bool SerialOptionFile::loadOrCreate(const QString &path, bool current)
{
    const QString local = io::toLocalPath(path);
    if (io::exists(local)) {
        vb::SequentialReader reader(local);
        try {
            return vb::CBool(reader.input());
        } catch (const vb::ConversionError &) {
            throw vb::ConversionError(
                QStringLiteral("%1 holds no #TRUE# or #FALSE#: \"%2\"").arg(local, firstLineOf(local)).toStdString());
        }
    }
    vb::SequentialWriter writer(local);
    writer.write({current});
    writer.commit();
    return current;
}

} // namespace shell
