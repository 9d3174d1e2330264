#pragma once

#include <QString>

namespace transfer {

// Copies a file to a target name that must not be replaced: the copy is written under a temporary name beside the
// target and takes the target's name only while no file of that name is there (in one step where the file system
// has hard links). True when the copy took the name; false when a file was there first or the copy failed (no
// temporary file is left behind either way).
bool copyWithoutReplacing(const QString &source, const QString &target);

// Gives a finished file (beside the target) the target's name only while no file of that name is there; the
// temporary name is removed either way. True when it took the name.
bool placeWithoutReplacing(const QString &temporary, const QString &target);

} // namespace transfer
