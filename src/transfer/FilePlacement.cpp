#include "transfer/FilePlacement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace transfer {

bool copyWithoutReplacing(const QString &source, const QString &target)
{
    if (QFileInfo::exists(target))
        return false;
    const QString temporary = target + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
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
