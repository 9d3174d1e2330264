/*
 * Checks how a folder's identity is made, kept and refused, through one entry point,
 * `FolderIdentity::of`, which creates the identity file on the first call for a folder and reads
 * it back on later ones. Each case works in temporary folders of its own, so no identity carries
 * over between them. The refusal cases plant something under the identity's name before the first
 * call, so the call meets it instead of creating a file.
 */
#include "transfer/share/FolderIdentity.h"

#include "transfer/failures/FailureCause.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using transfer::FolderIdentity;

QString identityFile(const QTemporaryDir &folder)
{
    return folder.filePath(QString::fromLatin1(FolderIdentity::kFileName));
}

// Has to return void because `ASSERT_TRUE` does a bare return; a failed open therefore ends only
// this helper, and the calling test runs on. The bytes are flushed when `file` is destroyed, so
// they can be read once this returns.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Made once, whole, for the owner alone; read back the same by every later transfer; another folder's differs.
TEST(FolderIdentityTest, AFolderGetsOneIdentityOfItsOwnForGood)
{
    QTemporaryDir folder;
    QTemporaryDir other;
    const QString identity = FolderIdentity::of(folder.path());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(identity).hasMatch())
        << identity.toStdString();
    EXPECT_EQ(FolderIdentity::of(folder.path()), identity);
    EXPECT_NE(FolderIdentity::of(other.path()), identity);
    QFile file(identityFile(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), identity.toLatin1() + '\n');
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(file.fileName()).constData(), &status), 0);
    // The mask drops the file-type bits. A file created 0666 under a umask of 022 would show 0644
    // here and fail.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Whatever stands under the identity's name and is no identity file is refused, read no further than a few bytes,
// never waited on, and left as it is: a folder whose identity is in doubt sends nothing under another one.
TEST(FolderIdentityTest, AnythingButAnIdentityFileUnderItsNameIsRefusedAndLeftAlone)
{
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("kimlik"));
    // 32 digits and a newline, 33 bytes, are valid content, so the link case can be refused only
    // for being a link.
    write(real, "0123456789abcdef0123456789abcdef\n");
    struct Case
    {
        const char *what;
        std::function<void(const QString &path)> plant;
    };
    const std::vector<Case> cases = {
        {"a link to an identity file", [&](const QString &path) { QFile::link(real, path); }},
        {"a folder", [](const QString &path) { QDir().mkpath(path); }},
        {"a pipe nobody writes", [](const QString &path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }},
        {"an empty file", [](const QString &path) { write(path, {}); }},
        {"upper-case digits", [](const QString &path) { write(path, "0123456789ABCDEF0123456789ABCDEF\n"); }},
        {"one digit short", [](const QString &path) { write(path, "0123456789abcdef0123456789abcde\n"); }},
        {"an identity and more", [](const QString &path) { write(path, "0123456789abcdef0123456789abcdef\nx"); }},
        {"a large file", [](const QString &path) { write(path, QByteArray(1 << 20, 'a')); }},
    };
    for (const Case &c : cases) {
        QTemporaryDir folder;
        const QString path = identityFile(folder);
        c.plant(path);
        const QFileInfo before(path);
        try {
            FolderIdentity::of(folder.path());
            ADD_FAILURE() << c.what << ": taken";
        } catch (const transfer::TransferRefused &refused) {
            EXPECT_TRUE(refused.why().startsWith(QStringLiteral("Tablet Kimliği Okunamadı")))
                << c.what << ": " << refused.why().toStdString();
        }
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.what;
        EXPECT_EQ(after.size(), before.size()) << c.what;
    }
}

TEST(FolderIdentityTest, AFolderWhereNoFileCanBeMadeIsRefused)
{
    QTemporaryDir parent;
    // The parent exists but `yok` does not, so `of` must not create the missing folder.
    EXPECT_THROW(FolderIdentity::of(parent.filePath(QStringLiteral("yok"))), transfer::TransferRefused);
}

} // namespace
