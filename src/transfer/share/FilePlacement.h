#pragma once

#include <QString>
#include <QtGlobal>

namespace transfer {

// Copies a file to a target name that must not be replaced: the copy is written under a temporary name beside the
// target and takes the target's name only while no file of that name is there (in one step where the file system
// has hard links). True when the copy took the name; false when a file was there first or the copy failed (no
// temporary file is left behind either way). With `most` (0 or more), a source longer than that many bytes throws
// io::FileTooLarge, and nothing is placed.
bool copyWithoutReplacing(const QString &source, const QString &target, qint64 most = -1);

// Gives a finished file (beside the target) the target's name only while no file of that name is there; the
// temporary name is removed either way. True when it took the name.
bool placeWithoutReplacing(const QString &temporary, const QString &target);

} // namespace transfer
