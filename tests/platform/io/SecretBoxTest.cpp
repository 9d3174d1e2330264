/*
 * Checks the sealing of secrets under a key kept in a file. Sealed values carry a prefix naming
 * their form: "enc2:" is the current one, "enc1:" an earlier one that still opens, and text
 * without a prefix passes through decrypt unchanged. TempHome comes first in each test, so that
 * the default key file lies in a temporary home. The remaining tests cover the key file's
 * permissions, altered values and a damaged key.
 */
#include "platform/io/SecretBox.h"

#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(SecretBox, RoundTripsAndLeavesPlainValuesAlone)
{
    TempHome home;
    const io::SecretBox box;
    EXPECT_EQ(io::SecretBox::defaultKeyFile(), home.file("config/VelmarisSettings/.key"));
    for (const QString &secret : QStringList{"ftp-Şifre 1!", "", QString(500, u'ç')}) {
        const QString sealed = box.encrypt(secret);
        EXPECT_TRUE(io::SecretBox::isSealed(sealed));
        // Every string contains the empty one, so this check would fail for the empty secret.
        if (!secret.isEmpty()) {
            EXPECT_FALSE(sealed.contains(secret));
        }
        EXPECT_NE(box.encrypt(secret), sealed); // fresh nonce each time
        EXPECT_EQ(box.decrypt(sealed), secret);
        // Opening with a separate object shows that the key comes from the file and not from the
        // memory of the first box.
        EXPECT_EQ(io::SecretBox().decrypt(sealed), secret); // another box on the same key file
    }
    EXPECT_EQ(box.decrypt("eski düz şifre"), "eski düz şifre");
    EXPECT_EQ(box.decrypt(""), "");
}

// A value sealed by the earlier versions, under a key file of theirs, still opens; it is not in the current form,
// so its reader seals it anew.
TEST(SecretBox, EarlierSealedValuesStillOpen)
{
    TempHome home;
    const QString keyFile = home.file("old.key");
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (int i = 0; i < 32; ++i)
        bytes.append(char(i));
    key.write(bytes);
    // Closing flushes the 32 key bytes to disk before the box needs them.
    key.close();
    const QString earlier = "enc1:ZGVmZ2hpamtsbW5vcHFycylo+yDnvzFBWKKPJRUNbPvTR/Q9bVKP0E4qL6mz/M+QqOkEA8ABkLJ1w9g=";
    const io::SecretBox box(keyFile);
    EXPECT_TRUE(io::SecretBox::isSealed(earlier));
    EXPECT_FALSE(io::SecretBox::isCurrent(earlier));
    EXPECT_EQ(box.decrypt(earlier), "Eski Şifre");
    EXPECT_TRUE(io::SecretBox::isCurrent(box.encrypt("Eski Şifre")));
    QString altered = earlier;
    // Index 10 lies behind the five-character prefix, inside the base64 text. Choosing between A
    // and B guarantees a changed character that is still valid base64.
    altered[10] = altered[10] == u'A' ? u'B' : u'A';
    EXPECT_THROW(box.decrypt(altered), io::SecretError);
}

TEST(SecretBox, KeyFileIsTheOwnersOnly)
{
    TempHome home;
    // Sealing something is what creates the key file examined below.
    io::SecretBox().encrypt("x");
    const QString key = io::SecretBox::defaultKeyFile();
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(key).size(), 32);

    // A key file someone opened up is closed again when used.
    ::chmod(QFile::encodeName(key).constData(), 0644);
    io::SecretBox().decrypt(io::SecretBox().encrypt("x"));
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SecretBox, AlteredOrForeignValuesAreRefused)
{
    TempHome home;
    const io::SecretBox box;
    const QString sealed = box.encrypt("gizli");
    QByteArray raw = QByteArray::fromBase64(sealed.mid(5).toLatin1());

    QStringList altered;
    for (const qsizetype at : {qsizetype(0), qsizetype(30), raw.size() - 1}) { // nonce, tag, cipher text
        // Each round starts from a new copy, so every value differs from the sealed one in a
        // single bit.
        QByteArray flipped = raw;
        // The flipped bytes are encoded again, so the base64 stays valid and the refusal must come
        // from the integrity check.
        flipped[at] = char(flipped[at] ^ 1);
        altered << sealed.left(5) + QString::fromLatin1(flipped.toBase64());
    }
    altered << sealed.left(5) + QString::fromLatin1(raw.left(39).toBase64()) // too short to hold a tag
            << "enc2:!!!"
            << "enc2:"
            << "enc1:!!!"
            << "enc1:";
    // With a known prefix a broken value has to throw; handing it back as plain text would hide
    // the damage.
    for (const QString &value : altered)
        EXPECT_THROW(box.decrypt(value), io::SecretError) << value.toStdString();

    const io::SecretBox otherKey(home.file("other.key"));
    EXPECT_THROW(otherKey.decrypt(sealed), io::SecretError);
}

TEST(SecretBox, DamagedKeyFileIsAnError)
{
    TempHome home;
    const QString key = home.file("short.key");
    QFile f(key);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Nine bytes where a key file holds 32: encrypt must throw and not seal under a short key.
    f.write("too short");
    f.close();
    EXPECT_THROW(io::SecretBox(key).encrypt("x"), io::SecretError);
}

} // namespace
