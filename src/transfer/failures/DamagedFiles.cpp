/*
 * Remembers, for the life of the process, which files proved unusable and in what state.
 * noteDamaged records a file's path, identity, size and change time, and foundDamaged takes the
 * same reading again and looks for an exact match, so any difference makes the file count as new.
 */
#include "transfer/failures/DamagedFiles.h"

#include "platform/db/base/DatabaseError.h"
#include "transfer/failures/FailureCause.h"

#include <QFile>

#include <optional>
#include <set>
#include <sys/stat.h>
#include <tuple>

namespace transfer {

namespace {

using FileMoment = std::tuple<QByteArray, quint64, quint64, qint64, qint64, qint64>;

std::set<FileMoment> &damagedFiles()
{
    static std::set<FileMoment> files;
    return files;
}

std::optional<FileMoment> momentOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // A path that cannot be read or is no regular file has no moment: it is neither noted nor ever
    // found damaged.
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileMoment(name, status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                      status.st_mtim.tv_nsec);
}

} // namespace

void noteDamaged(const std::exception &error)
{
    if (!fileUnusable(error))
        return;
    // The reference cast cannot fail here, because fileUnusable is true only for a DatabaseError.
    if (const auto moment = momentOf(dynamic_cast<const db::DatabaseError &>(error).file()))
        damagedFiles().insert(*moment);
}

bool foundDamaged(const QString &file)
{
    const auto moment = momentOf(file);
    return moment && damagedFiles().count(*moment) > 0;
}

} // namespace transfer
