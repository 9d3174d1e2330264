#include "transfer/share/FolderIdentity.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Crypto.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/share/FolderFile.h"

#include <QDir>
#include <QRegularExpression>

namespace transfer {

namespace {

constexpr int kBytes = 16;
// The identity and a line end, with room to spare: anything longer is not an identity file.
constexpr qint64 kMostBytes = 64;
const QString kWhat = QStringLiteral("Tablet Kimliği");

QString fileIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(FolderIdentity::kFileName));
}

// The identity in the file, or "" when there is no file of that name.
QString read(const QString &file)
{
    const std::optional<QByteArray> bytes = FolderFile::read(file, kMostBytes, kWhat);
    if (!bytes)
        return {};
    static const QRegularExpression identity(QStringLiteral("^[0-9a-f]{32}\n?$"));
    const QString text = QString::fromLatin1(*bytes);
    if (!identity.match(text).hasMatch())
        FolderFile::refuse(file, kWhat, QStringLiteral("bozuk"));
    return text.trimmed();
}

} // namespace

bool FolderIdentity::isIdentity(const QString &text)
{
    static const QRegularExpression identity(QStringLiteral("^[0-9a-f]{32}$"));
    return identity.match(text).hasMatch();
}

QString FolderIdentity::drawn()
{
    return QString::fromLatin1(io::crypto::randomBytes(kBytes).toHex());
}

QString FolderIdentity::of(const QString &folder)
{
    const QString file = fileIn(folder);
    if (const QString known = read(file); !known.isEmpty())
        return known;
    const QString made = drawn();
    try {
        io::AtomicFile created(file, 0600);
        created.write(made.toLatin1() + '\n');
        // A file that took the name first is the folder's identity.
        if (!created.commit(io::AtomicFile::Existing::Keep)) {
            const QString first = read(file);
            if (first.isEmpty())
                FolderFile::refuse(file, kWhat, QStringLiteral("bulunamadı"));
            return first;
        }
    } catch (const io::FileWriteError &error) {
        throw TransferRefused(
            QStringLiteral("Tablet Kimliği Oluşturulamadı (%1)").arg(QString::fromUtf8(error.what())));
    }
    return made;
}

QString FolderIdentity::existing(const QString &folder)
{
    return read(fileIn(folder));
}

void FolderIdentity::replace(const QString &folder, const QString &identity)
{
    FolderFile::write(fileIn(folder), identity.toLatin1() + '\n', kWhat);
}

} // namespace transfer
