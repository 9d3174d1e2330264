#pragma once

#include "platform/io/SettingsError.h"

#include <QByteArray>
#include <QString>

namespace io {

// Seals secrets that must be recovered (the FTP password, which is sent to the server) before they go into the
// settings store.
//
// The key is 32 random bytes in a per-user key file, by default $XDG_CONFIG_HOME/VelmarisSettings/.key, created on
// first use with mode 0600 (and tightened to 0600 if found looser). A value is sealed with libsodium's secret box
// (XSalsa20-Poly1305) under that key and a fresh random nonce; the stored text is
// "enc2:" + base64(24-byte nonce | sealed bytes).
//
// decrypt() still opens values of the earlier form "enc1:" (an HMAC-SHA256 keystream with an HMAC tag, under keys
// derived from the same key file) and returns a value without either prefix as it is: an old plain value. Callers
// re-seal whatever isCurrent() refuses once it has been used successfully. A sealed value that was altered, or
// sealed under another key, throws SecretError, so a wrong password is never sent silently. A key file that cannot
// be made or read (missing rights, a folder in its place, a wrong size) throws SecretError too: what the key sealed
// cannot be recovered, and callers treat it alike.
class SecretError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SecretBox
{
public:
    explicit SecretBox(const QString &keyFile = defaultKeyFile());

    static QString defaultKeyFile();
    // Sealed in either form, as opposed to a plain value.
    static bool isSealed(const QString &stored);
    // Sealed in the current form; anything else (empty aside) is re-sealed at its next successful use.
    static bool isCurrent(const QString &stored);

    QString encrypt(const QString &plain) const;
    QString decrypt(const QString &stored) const;

private:
    QByteArray key() const;

    QString m_keyFile;
    mutable QByteArray m_key;
};

} // namespace io
