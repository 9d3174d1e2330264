#pragma once

#include <QByteArray>

namespace io::crypto {

// The primitives the password hash and the secret box use, on libsodium. HMAC-SHA256 and PBKDF2 remain only to
// read values stored in the earlier formats; new values are sealed and hashed with libsodium's own constructions.

// Initialises libsodium once; every function here calls it. Throws std::runtime_error when the library refuses.
void ensureSodium();

QByteArray hmacSha256(const QByteArray &key, const QByteArray &message);
// PBKDF2 with HMAC-SHA256, one 32-byte block (all the derived length the old formats used).
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);
// Bytes from the system's secure source.
QByteArray randomBytes(int count);
// Compares without an early exit, so the time taken tells nothing about where two values differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace io::crypto
