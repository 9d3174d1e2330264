/*
 * Checks how stored passwords are verified in the three forms that can occur: current Argon2id
 * hashes, older PBKDF2 hashes and plain text. isHashed decides whether a value is treated as a
 * hash or compared as text, and needsRehash tells the caller to store it anew. The last test
 * compares the underlying primitives with known results.
 */
#include "platform/io/PasswordHash.h"

#include "platform/io/Crypto.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(PasswordHash, HashVerifiesOnlyTheSamePassword)
{
    const QString stored = io::hashPassword("Şifre1");
    EXPECT_TRUE(io::isHashed(stored));
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(io::needsRehash(stored));
    EXPECT_FALSE(stored.contains("Şifre1"));
    EXPECT_NE(io::hashPassword("Şifre1"), stored); // salted
    EXPECT_TRUE(io::verifyPassword(stored, "Şifre1"));
    // Near misses: another case, a missing character, a trailing space and nothing at all. None
    // may be trimmed or folded into a match.
    for (const QString wrong : {"şifre1", "Şifre", "Şifre1 ", ""})
        EXPECT_FALSE(io::verifyPassword(stored, wrong)) << wrong.toStdString();
    // An empty password is hashed like any other and matches itself.
    EXPECT_TRUE(io::verifyPassword(io::hashPassword(""), ""));
}

TEST(PasswordHash, OldPlainValuesCompareExactly)
{
    const struct
    {
        QString stored;
        QString typed;
        bool matches;
    } cases[] = {
        {"1234", "1234", true},
        {"Abc", "abc", false},
        {"1234", "", false},
        // Looks like a hash but is not one: compared as the plain text it is.
        {"pbkdf2-sha256$x$y$z", "pbkdf2-sha256$x$y$z", true},
        {"pbkdf2-sha256$1$AAAA$AAAA", "", false},
    };
    for (const auto &c : cases) {
        // Must be false for each row, since a value taken for a hash would never be compared as
        // text.
        EXPECT_FALSE(io::isHashed(c.stored)) << c.stored.toStdString();
        EXPECT_EQ(io::verifyPassword(c.stored, c.typed), c.matches) << c.stored.toStdString();
    }
}

TEST(PasswordHash, AbsurdWorkFactorIsRefused)
{
    // Salt and hash are those of the valid value in EarlierHashesVerifyAndAskToBeRehashed; the
    // iteration count alone is raised, from 1000 to 2000000000. Verification has to give up
    // instead of computing that many rounds.
    const QString legacy = "pbkdf2-sha256$2000000000$MDEyMzQ1Njc4OWFiY2RlZg==$"
                           "7aF2vrRKIi8Ew4TtFqrbCdsPOhGZw39AaZiiX8O/8fM=";
    EXPECT_TRUE(io::isHashed(legacy));
    EXPECT_FALSE(io::verifyPassword(legacy, "Şifre1"));

    QStringList parts = io::hashPassword("a").split('$'); // "", "argon2id", "v=19", "m=..,t=..,p=..", salt, hash
    // Guards the index below: the leading '$' yields an empty first part, which puts the cost
    // parameters at 3.
    ASSERT_EQ(parts.size(), 6);
    // Argon2 counts memory in KiB, so m=4194304 asks for 4 GiB. The value still counts as a hash,
    // so refusing it must not fall back to comparing plain text.
    parts[3] = "m=4194304,t=2,p=1"; // 4 GiB
    EXPECT_TRUE(io::isHashed(parts.join('$')));
    EXPECT_FALSE(io::verifyPassword(parts.join('$'), "a"));
}

// A hash stored by the earlier versions still opens, and is the kind the callers re-hash after it did.
TEST(PasswordHash, EarlierHashesVerifyAndAskToBeRehashed)
{
    const QString stored = "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$7aF2vrRKIi8Ew4TtFqrbCdsPOhGZw39AaZiiX8O/8fM=";
    EXPECT_TRUE(io::isHashed(stored));
    EXPECT_TRUE(io::verifyPassword(stored, "Şifre1"));
    EXPECT_FALSE(io::verifyPassword(stored, "şifre1"));
    // Verifying and needing a rehash are independent: the old hash is accepted and still reported
    // as outdated.
    EXPECT_TRUE(io::needsRehash(stored));
    EXPECT_TRUE(io::needsRehash("1234")); // plain
}

// Published PBKDF2-HMAC-SHA256 and HMAC-SHA256 vectors, so the construction is the standard one.
TEST(Crypto, KnownVectors)
{
    EXPECT_EQ(io::crypto::pbkdf2Sha256("password", "salt", 1).toHex(),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(io::crypto::pbkdf2Sha256("password", "salt", 4096).toHex(),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    EXPECT_EQ(io::crypto::hmacSha256("key", "The quick brown fox jumps over the lazy dog").toHex(),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    // A 131-byte key is longer than SHA-256's 64-byte block, which takes the HMAC branch that
    // hashes the key first.
    EXPECT_EQ(io::crypto::hmacSha256(QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")
                  .toHex(),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_TRUE(io::crypto::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(io::crypto::constantTimeEquals("abc", "abd"));
    EXPECT_FALSE(io::crypto::constantTimeEquals("abc", "ab"));
}

} // namespace
