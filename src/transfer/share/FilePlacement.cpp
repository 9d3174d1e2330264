#include "transfer/share/FilePlacement.h"

#include "platform/io/RegularFile.h"
#include "platform/io/TextFileLimit.h"
#include "transfer/share/ShareTemporary.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace transfer {

namespace {

bool copyBytes(const QString &source, const QString &target, qint64 most)
{
    // Read only as a regular file: a FIFO or a link under the source's name is never read.
    const io::RegularFile in(source);
    if (!in.isOpen())
        return false;
    if (most >= 0 && in.size() > most)
        throw io::FileTooLarge(source, most);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    for (qint64 at = 0; at < in.size();) {
        const QByteArray chunk = in.read(at, std::min<qint64>(1 << 16, in.size() - at));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        at += chunk.size();
    }
    return out.flush() && ::fsync(out.handle()) == 0;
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
    bool placed = ::link(from.constData(), to.constData()) == 0;
    // A share without hard links: there the check and the rename are two steps.
    if (!placed && errno != EEXIST && !QFileInfo::exists(target))
        placed = std::rename(from.constData(), to.constData()) == 0;
    QFile::remove(temporary);
    return placed;
}

} // namespace transfer
