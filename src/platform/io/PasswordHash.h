#pragma once

#include <QString>

namespace io {

// Usage passwords are kept only as salted one-way hashes, in a text that names its own method and cost: libsodium's
// Argon2id string ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>"). Hashes of the earlier form
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" are still verified.

// A fresh hash with a random salt; hashing the same password twice gives two different texts.
QString hashPassword(const QString &password);

// Whether `typed` is the password behind `stored`. A stored value that is not a hash is an old plain value and is
// compared exactly (case matters). Hashes that ask for an absurd amount of work or memory are refused rather than
// run.
bool verifyPassword(const QString &stored, const QString &typed);

// Whether a stored value is a hash of either form (as opposed to an old plain value).
bool isHashed(const QString &stored);

// Whether a stored value should be replaced by hashPassword(typed) once verifyPassword accepted it: a plain value,
// an earlier form, or an Argon2id hash made with a lower cost than today's.
bool needsRehash(const QString &stored);

} // namespace io
