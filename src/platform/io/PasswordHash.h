#pragma once

#include <QString>

namespace io {

// Usage passwords are kept only as salted one-way hashes, in a text that names its own method:
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>"
// so that the cost can be raised later without breaking stored values.

// A fresh hash with a random salt; hashing the same password twice gives two different texts.
QString hashPassword(const QString &password);

// Whether `typed` is the password behind `stored`. A stored value that is not a hash is an old plain value and is
// compared exactly (case matters); the caller then replaces it with hashPassword(typed). Hashes that ask for an
// absurd amount of work are refused rather than run.
bool verifyPassword(const QString &stored, const QString &typed);

// Whether a stored value is in the hashed form (as opposed to an old plain value).
bool isHashed(const QString &stored);

} // namespace io
