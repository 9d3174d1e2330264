/*
 * Puts a copy of a file under a name that must still be free, so that the name appears only once
 * the bytes are complete. The bytes go to a temporary, are forced to disk, and the temporary is
 * then given the final name.
 */
#include "transfer/FilePlacement.h"

#include "platform/io/TextFileLimit.h"
#include "transfer/ShareTemporary.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace transfer {

namespace {

// A negative most means no limit. NewOnly makes the open fail if the output already exists.
bool copyBytes(const QString &source, const QString &target, qint64 most)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    qint64 copied = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        copied += chunk.size();
        // Checked after the write, so part of the last chunk may lie beyond the limit: with most
        // at 100000, a second full chunk brings copied to 131072 and throws.
        if (most >= 0 && copied > most)
            throw io::FileTooLarge(source, most);
    }
    // flush only hands Qt's buffer to the system; fsync waits for the disk.
    return in.error() == QFileDevice::NoError && out.flush() && ::fsync(out.handle()) == 0;
}

} // namespace

bool copyWithoutReplacing(const QString &source, const QString &target, qint64 most)
{
    if (QFileInfo::exists(target))
        return false;
    const QString suffix = QStringLiteral("part");
    ShareTemporary::removeDead(target, suffix);
    const QString temporary = ShareTemporary::nameFor(target, suffix);
    QFile::remove(temporary);
    // Written here rather than by QFile::copy, which would write through a temporary of its own beside the target.
    try {
        if (!copyBytes(source, temporary, most)) {
            QFile::remove(temporary);
            return false;
        }
    } catch (const io::FileTooLarge &) {
        QFile::remove(temporary);
        throw;
    }
    return placeWithoutReplacing(temporary, target);
}

bool placeWithoutReplacing(const QString &temporary, const QString &target)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    // link fails with EEXIST when the target exists, whereas rename would replace it.
    bool placed = ::link(from.constData(), to.constData()) == 0;
    // A share without hard links: there the check and the rename are two steps.
    if (!placed && errno != EEXIST && !QFileInfo::exists(target))
        placed = std::rename(from.constData(), to.constData()) == 0;
    QFile::remove(temporary);
    return placed;
}

} // namespace transfer
