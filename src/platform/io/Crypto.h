#pragma once

#include <QByteArray>

namespace io::crypto {

// The few primitives the password hash and the secret box are built from, on Qt's SHA-256.
QByteArray hmacSha256(const QByteArray &key, const QByteArray &message);
// PBKDF2 with HMAC-SHA256, one 32-byte block (all the derived length we ever need).
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);
QByteArray randomBytes(int count);
// Compares without an early exit, so the time taken tells nothing about where two values differ.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

} // namespace io::crypto
