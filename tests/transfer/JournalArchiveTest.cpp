/*
 * Checks that a tablet's journal is packed into a zip archive, despite the .rar name, and placed
 * in the central folder. Each test prepares the journal, the local archive path and the central
 * path, then compares the outcome with the files left behind. A placed archive is read back with
 * libzip and its database queried.
 */
#include "transfer/routines/JournalArchive.h"

#include "TransferFixture.h"

#include "platform/db/files/DatabaseCopy.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

using transfer::JournalArchive;

namespace {

// The archive's entries, and the one named Tablet.mdb unpacked into `into`.
QStringList unpack(const QString &archive, const QString &into)
{
    QStringList names;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    // An archive that cannot be opened gives an empty list, so the caller's comparison fails.
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip, i, 0));
    // Without a Tablet.mdb entry nothing is written to `into`, but the names are still returned.
    if (zip_file_t *entry = zip_fopen(zip, "Tablet.mdb", 0)) {
        QFile out(into);
        if (out.open(QIODevice::WriteOnly)) {
            char buffer[8192];
            zip_int64_t n;
            // zip_fread gives 0 at the end and -1 on an error, so n must be signed for either to
            // stop the loop.
            while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0)
                out.write(buffer, n);
        }
        zip_fclose(entry);
    }
    zip_close(zip);
    return names;
}

class JournalArchiveTest : public TransferFixture
{
protected:
    QString archive() const { return home.file(QStringLiteral("Tablet.rar")); }
    QString central() const { return centralFolder() + QStringLiteral("/Tablet.rar"); }
};

TEST_F(JournalArchiveTest, TheJournalIsPackedAndPlacedCentrally)
{
    company();
    seedTablet();
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId) VALUES ('3000000001')"));
    EXPECT_EQ(JournalArchive::run(tabletFile(QStringLiteral("Tablet.mdb")), archive(), central()),
              JournalArchive::Outcome::Placed);
    QTemporaryDir out;
    const QString unpacked = out.filePath(QStringLiteral("Tablet.mdb"));
    // Comparing the whole list also rules out extra entries and a folder prefix on the name.
    EXPECT_EQ(unpack(central(), unpacked), QStringList{QStringLiteral("Tablet.mdb")});
    EXPECT_EQ(valueOf(unpacked, QStringLiteral("Select DigerId From Datam")).toString(), QStringLiteral("3000000001"));
}

TEST_F(JournalArchiveTest, AnArchiveAlreadyCentralIsLeftAlone)
{
    company();
    seedTablet();
    QFile other(central());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // These bytes are no zip, so finding them unchanged afterwards shows that the central file was
    // not replaced.
    other.write("another tablet's");
    other.close();
    EXPECT_EQ(JournalArchive::run(tabletFile(QStringLiteral("Tablet.mdb")), archive(), central()),
              JournalArchive::Outcome::CentralPresent);
    QFile kept(central());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("another tablet's"));
    // The local archive is there even though it was not placed.
    EXPECT_TRUE(QFile::exists(archive()));
    EXPECT_TRUE(company().takeArchive());
}

TEST_F(JournalArchiveTest, AMissingJournalMakesNoArchiveAndSaysWhy)
{
    // seedTablet() is not called, so there is no journal to pack.
    company();
    // An empty file at the local archive path plays the leftover of an earlier run; it must not
    // pass for a new archive or reach the central folder.
    QFile stale(archive());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    QString why;
    EXPECT_EQ(JournalArchive::run(tabletFile(QStringLiteral("Tablet.mdb")), archive(), central(), &why),
              JournalArchive::Outcome::ArchiveFailed);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(archive())); // the old one was deleted first
    EXPECT_FALSE(QFile::exists(central()));
}

} // namespace
