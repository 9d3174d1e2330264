#pragma once

#include <QString>

namespace io {

// A file name made from a free text (an application or executable name such as "Velmaris Tablet"): letters, digits,
// spaces, '-' and '_' are kept, every other character becomes "%XX" of its UTF-8 bytes. The result never contains a
// separator, never starts with a dot and never is "." or "..", so it cannot leave the folder it is put in; distinct
// names give distinct file names. Very long names are shortened with a digest to stay within file-system limits.
QString safeFileName(const QString &name);

} // namespace io
