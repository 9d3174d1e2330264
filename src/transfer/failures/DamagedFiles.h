#pragma once

#include <QString>

#include <exception>

namespace transfer {

// The files a routine of this run found unusable (and said so): later routines refuse to open them, so that none
// writes into a file where its damage happened not to show. Each is kept as it lay then (its path, identity on the
// disk, size and time of its last change): a file put back in its place, or written since by another, is looked at
// anew. The code that catches a failure notes it here; formatting its message (failureCause) notes nothing.

// Notes the file `error` names when the error says the file is unusable (see fileUnusable); any other error, or a
// name that is no regular file, is noted nowhere.
void noteDamaged(const std::exception &error);
// Whether a routine of this run noted the file, as it lies now.
bool foundDamaged(const QString &file);

} // namespace transfer
