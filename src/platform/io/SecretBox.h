#pragma once

#include "platform/io/SettingsError.h"

#include <QByteArray>
#include <QString>

namespace io {

// Seals secrets that must be recovered (the FTP password, which is sent to the server) before they go into the
// settings store.
//
// The key is 32 random bytes in a per-user key file, by default $XDG_CONFIG_HOME/VelmarisSettings/.key, created on
// first use with mode 0600 (and tightened to 0600 if found looser). From it two keys are derived, one to encrypt and
// one to authenticate. Encryption XORs the UTF-8 text with a keystream of HMAC-SHA256(encryption key, nonce ||
// block counter) blocks; a 32-byte HMAC-SHA256 tag over the nonce and the cipher text follows (encrypt-then-MAC).
// The stored text is "enc1:" + base64(16-byte nonce | cipher text | tag).
//
// decrypt() returns a value without the "enc1:" prefix as it is: an old plain value, which the caller re-saves
// sealed. A sealed value that was altered, or sealed under another key, throws SecretError, so a wrong password is
// never sent silently. A key file that cannot be made or read (missing rights, a folder in its place, a wrong
// size) throws SecretError too: what the key sealed cannot be recovered, and callers treat it alike.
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
    static bool isSealed(const QString &stored);

    QString encrypt(const QString &plain) const;
    QString decrypt(const QString &stored) const;

private:
    QByteArray key() const;

    QString m_keyFile;
    mutable QByteArray m_key;
};

} // namespace io
