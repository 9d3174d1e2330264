#include "TransferFixture.h"

#include "support/HostileNeighbours.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <unistd.h>

namespace {

using support::stateOf;

// The shared journal on the share is another name of the tablet's own journal (a hard link): the upload refuses it
// at once, naming it, and leaves the tablet's journal as it was.
class SecondNameOnTheShare : public TransferFixture
{
};

TEST_F(SecondNameOnTheShare, ASharedJournalThatIsTheTabletsOwnIsRefusedAtOnce)
{
    company();
    seedTablet();
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) "
                                                        "VALUES ('101', 'P1', 'Satış', 12.5, 1)"));
    const QString own = tabletFile(QStringLiteral("Tablet.mdb"));
    const QString shared = centralFolder() + QStringLiteral("/Tablet.mdb");
    QFile::remove(shared);
    ASSERT_EQ(::link(QFile::encodeName(own).constData(), QFile::encodeName(shared).constData()), 0);
    const QByteArray before = stateOf(own);

    QElapsedTimer took;
    took.start();
    transfer::JournalUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
    EXPECT_FALSE(upload.run());
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(upload.stop(), transfer::StopKind::Damaged);
    EXPECT_EQ(upload.failures().firstCause(),
              QStringLiteral("Tablet.mdb Açık Olan Başka Bir Dosyanın Kendisi, Kullanılmadı"));
    EXPECT_EQ(stateOf(own), before);
}

// The share's registry of tablets replaced, after the upload entered the tablet in it, by one whose vr_tablets is a
// view: the download refuses it by name before opening it, and writes nothing into it (not even the cut log every
// opened file gets).
class TabletRegistryOnTheShare : public TransferFixture
{
};

TEST_F(TabletRegistryOnTheShare, OneWhoseTableIsAViewIsRefusedByTheDownloadWithNothingWritten)
{
    company(true);
    seedTablet();
    company().addExchangeRow(QStringLiteral("1000000009"), QStringLiteral("P1"), QStringLiteral("Satış"), {3});
    const QString registry = centralFolder() + QStringLiteral("/Tabletler.mdb");
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(registry).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TABLE t (Kimlik TEXT, Terminal TEXT, Devralan TEXT);"
                               "CREATE VIEW vr_tablets AS SELECT * FROM t;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray before = stateOf(registry);

    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("3")));
    download.run();
    EXPECT_EQ(download.failures().firstCause(),
              QStringLiteral("Tabletler.mdb Programın Çalıştırmadığı Tanımlar İçeriyor, Kullanılmadı"));
    EXPECT_EQ(stateOf(registry), before);
}

} // namespace
