/*
 * Seals text under a key kept in a file and opens it again. Encrypting writes the current form,
 * while decrypting picks the scheme by the prefix and checks the authentication tag before it
 * returns text. Both get the key through key(), which loads or creates the file at first use and
 * then keeps the bytes in the object.
 */
#include "platform/io/SecretBox.h"

#include "platform/io/Crypto.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sodium.h>

#include <cerrno>
#include <unistd.h>

namespace io {

namespace {

const QString prefix = QStringLiteral("enc1:"); // the earlier form, read only
// Must stay as long as the earlier prefix: decrypt() skips prefix.size() characters for both
// forms.
const QString currentPrefix = QStringLiteral("enc2:");
constexpr int keyBytes = 32;
constexpr int nonceBytes = 16;
constexpr int tagBytes = 32;
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray readKey(const QString &file)
{
    // A regular file only: a FIFO or a link under its name is not a key file.
    const RegularFile in(file);
    if (!in.isOpen())
        throw SecretError(QStringLiteral("The key file %1 is not a file (%2)").arg(file, in.problem()).toStdString());
    // Asks for one byte more than a key has, so an overlong file gives 33 bytes and fails the size
    // check instead of passing as its first 32.
    const QByteArray key = in.read(0, keyBytes + 1);
    if (key.size() != keyBytes)
        throw SecretError(QStringLiteral("The key file %1 is damaged").arg(file).toStdString());
    if (in.permissions() & 077)
        QFile::setPermissions(file, ownerOnly);
    return key;
}

// Makes the key file if there is none. The new key is written under a temporary name (created 0600) and linked
// into place, which fails if another process got there first; then that process's key is the one used.
QByteArray loadOrCreateKey(const QString &file)
{
    // exists() follows links and is false for a dangling one, so isSymLink() sends that case to
    // readKey() too.
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        return readKey(file);
    const QString dir = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            throw SecretError(QStringLiteral("Cannot create the folder %1").arg(dir).toStdString());
        QFile::setPermissions(dir, ownerOnly | QFileDevice::ExeOwner);
    }
    // Made in the key's own folder because link() cannot cross file systems. The temporary name is
    // removed when the object goes; the linked name keeps the data.
    QTemporaryFile temporary(dir + QStringLiteral("/.key-XXXXXX"));
    const QByteArray key = crypto::randomBytes(keyBytes);
    // The key is complete and synced before it gets its final name, so another process cannot find
    // a half-written key there.
    if (!temporary.open() || temporary.write(key) != keyBytes || !temporary.flush()
        || !temporary.setPermissions(ownerOnly) || ::fsync(temporary.handle()) != 0)
        throw SecretError(QStringLiteral("Cannot write the key file %1").arg(file).toStdString());
    if (::link(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(file).constData()) != 0) {
        if (errno != EEXIST)
            throw SecretError(QStringLiteral("Cannot create the key file %1").arg(file).toStdString());
        // Returning our own key here would seal values under a key that is stored nowhere.
        return readKey(file);
    }
    return key;
}

// Joins HMAC blocks over the nonce and a big-endian counter from 0, then cuts to length: 40 bytes
// take two 32-byte blocks, cut from 64. Counter width, byte order and start are part of the stored
// form; changing one makes old values unreadable.
QByteArray keystream(const QByteArray &key, const QByteArray &nonce, qsizetype length)
{
    QByteArray stream;
    for (quint32 counter = 0; stream.size() < length; ++counter) {
        QByteArray block = nonce;
        for (int shift = 24; shift >= 0; shift -= 8)
            block.append(char((counter >> shift) & 0xff));
        stream += crypto::hmacSha256(key, block);
    }
    stream.truncate(length);
    return stream;
}

// The label gives encryption a key different from the authentication one. Its text is fixed by the
// values already stored.
QByteArray encryptionKey(const QByteArray &key)
{
    return crypto::hmacSha256(key, "velmaris secret box: encryption");
}

QByteArray authenticationKey(const QByteArray &key)
{
    return crypto::hmacSha256(key, "velmaris secret box: authentication");
}

// Covers the prefix and nonce as well as the cipher, so a change to any of the three is noticed.
QByteArray tagFor(const QByteArray &key, const QByteArray &nonce, const QByteArray &cipher)
{
    return crypto::hmacSha256(authenticationKey(key), prefix.toLatin1() + nonce + cipher);
}

// Works on its own copy of the data; the stream must be at least as long.
QByteArray xored(QByteArray data, const QByteArray &stream)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ stream[i]);
    return data;
}

} // namespace

SecretBox::SecretBox(const QString &keyFile) : m_keyFile(keyFile)
{
}

QString SecretBox::defaultKeyFile()
{
    return SettingsStore::defaultFolder() + QStringLiteral("/.key");
}

// Looks at the prefix alone, so a damaged value still counts as sealed and fails in decrypt().
bool SecretBox::isSealed(const QString &stored)
{
    return stored.startsWith(prefix) || isCurrent(stored);
}

bool SecretBox::isCurrent(const QString &stored)
{
    return stored.startsWith(currentPrefix);
}

// If loading throws, m_key stays empty and the next call tries again. Once loaded, later changes
// to the file are not seen by this object.
QByteArray SecretBox::key() const
{
    if (m_key.isEmpty())
        m_key = loadOrCreateKey(m_keyFile);
    return m_key;
}

QString SecretBox::encrypt(const QString &plain) const
{
    static_assert(crypto_secretbox_KEYBYTES == keyBytes);
    const QByteArray k = key();
    // Needs to be new for each value: repeating a nonce under one key would reveal how two plain
    // texts differ.
    const QByteArray nonce = crypto::randomBytes(crypto_secretbox_NONCEBYTES);
    const QByteArray data = plain.toUtf8();
    // The output is the text plus a 16-byte tag. Even an empty text gives 24 + 16 = 40 bytes
    // before base64.
    QByteArray sealed(data.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(sealed.data()),
                          reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(k.constData()));
    return currentPrefix + QString::fromLatin1((nonce + sealed).toBase64());
}

QString SecretBox::decrypt(const QString &stored) const
{
    if (!isSealed(stored))
        return stored;
    // Stops at a stray character instead of skipping it, so a mangled value is reported as
    // damaged.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(prefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (isCurrent(stored)) {
        // This minimum also keeps the size computed for the plain text from going negative.
        if (!decoded || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
            throw SecretError("The sealed value is damaged");
        const QByteArray k = key();
        const QByteArray &raw = decoded.decoded;
        QByteArray plain(raw.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
        const auto *nonce = reinterpret_cast<const unsigned char *>(raw.constData());
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                       nonce + crypto_secretbox_NONCEBYTES,
                                       quint64(raw.size() - crypto_secretbox_NONCEBYTES), nonce,
                                       reinterpret_cast<const unsigned char *>(k.constData()))
            != 0)
            throw SecretError("The sealed value was altered or sealed with another key");
        return QString::fromUtf8(plain);
    }
    // The layout is nonce, cipher, tag. 53 decoded bytes hold a 5-byte cipher (53 - 16 - 32);
    // exactly 48 are a sealed empty text.
    if (!decoded || decoded.decoded.size() < nonceBytes + tagBytes)
        throw SecretError("The sealed value is damaged");
    const QByteArray nonce = decoded.decoded.left(nonceBytes);
    const QByteArray cipher = decoded.decoded.mid(nonceBytes, decoded.decoded.size() - nonceBytes - tagBytes);
    const QByteArray tag = decoded.decoded.right(tagBytes);
    const QByteArray k = key();
    // Checked before decrypting, in a time that does not show how many bytes matched.
    if (!crypto::constantTimeEquals(tag, tagFor(k, nonce, cipher)))
        throw SecretError("The sealed value was altered or sealed with another key");
    return QString::fromUtf8(xored(cipher, keystream(encryptionKey(k), nonce, cipher.size())));
}

} // namespace io
