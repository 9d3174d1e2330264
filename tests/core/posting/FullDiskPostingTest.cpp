// A posting on a full disk: the data folder on a small tmpfs, filled before the posting or at one of its writes,
// with no room or a little left. The posting fails as a whole: every file passes the engine's integrity check and
// no row changed. Once the disk has room again, the same posting succeeds, once.
#include "CollectionCases.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "PostingFolder.h"
#include "SaleOfElma.h"

#include "core/posting/CollectionPosting.h"
#include "platform/db/engine/WriteObserver.h"
#include "support/CaseName.h"
#include "support/DataFiles.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kDiskKib = 1024;
constexpr int kStepKib = 8;

struct Posting
{
    const char *name;
    // Posts on the folder and returns the journal identifier it gave its rows.
    QString (*post)(PostingFolder &);
};

// Two of Elma to Kemal at 50, with a serial number.
QString saleLine(PostingFolder &data)
{
    sales::SaleLineValues v = saleOfElma(QStringLiteral("50"), QStringLiteral("2"), QStringLiteral("100"));
    v.serials = {QStringLiteral("SN1")};
    return postSale(data, v);
}

// 100 in cash from Kemal, settling his open amount of the day.
QString collection(PostingFolder &data)
{
    return sales::CollectionPosting(data.file("Cari.mdb"), data.file("Tablet.mdb"), data.file("Index.mdb"),
                                    data.numbers())
        .post(kemalsCollection("100"))
        .digerId;
}

void PrintTo(const Posting &p, std::ostream *out)
{
    *out << p.name;
}

class FullDiskPosting : public ::testing::TestWithParam<Posting>
{
protected:
    // Kemal (K1) owes 150, open on the day of the collection; Elma (E1) has ten in stock.
    static void prepare(const PostingFolder &data)
    {
        data.sql("Stok.mdb", QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Birim, GirenMik, KalanB, "
                                            "gFiyat, Fiyat) VALUES ('E1', 'Elma', 'KG', 10, 10, 30, 100)"));
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Bakiye, Hesap) "
                                            "VALUES ('K1', 'Kemal', 150, 150, 'Borç');"
                                            "INSERT INTO CariHareket (CariHarKod, Borc) VALUES ('K1', 150);"
                                            "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) VALUES "
                                            "('K1', '2026-12-14 00:00:00', 150)"));
    }

    // The rows a clean posting writes.
    int writesOfAPosting() const
    {
        PostingFolder data;
        prepare(data);
        int writes = 0;
        const db::WriteObserverForTests counting([&] { ++writes; });
        GetParam().post(data);
        return writes;
    }

    static void expectEveryFileWhole(const QString &folder)
    {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files))
            EXPECT_EQ(sqlText(folder + QLatin1Char('/') + name, QStringLiteral("PRAGMA integrity_check"))
                          .toString()
                          .toStdString(),
                      "ok")
                << name.toStdString();
    }

    // On a fresh folder, the disk filled at the posting's write `at` (0: before it) with `left` KiB of room: the
    // posting either throws, leaving every file whole and as it was, and then posts once with room again; or it
    // goes through whole. True when it threw.
    bool postOnAFullDisk(int at, int left) const
    {
        SCOPED_TRACE(QStringLiteral("filled at write %1, %2 KiB left").arg(at).arg(left).toStdString());
        PostingFolder data(kDiskKib);
        EXPECT_TRUE(data.disk()->mounted()) << data.disk()->why().toStdString();
        prepare(data);
        const FolderSnapshot before(data.folder());
        const LedgerInvariants ledger(data.folder());
        if (at == 0)
            data.disk()->fill(left);
        QString id;
        {
            const db::WriteObserverForTests filling([&, written = 0]() mutable {
                if (++written == at)
                    data.disk()->fill(left);
            });
            try {
                id = GetParam().post(data);
            } catch (const std::exception &error) {
                EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("full"))) << error.what();
            }
        }
        expectEveryFileWhole(data.folder());
        const bool threw = id.isEmpty();
        if (threw) {
            EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())).toStdString(), "");
            data.disk()->removeFiller();
            id = GetParam().post(data);
            expectEveryFileWhole(data.folder());
        }
        // One journal line, the posting's.
        EXPECT_EQ(data.row("Tablet.mdb",
                           QStringLiteral("SELECT count(*), count(NULLIF(DigerId, '%1')) FROM Datam").arg(id))
                      .toStdString(),
                  "1|0");
        ledger.expectHold();
        return threw;
    }
};

// The disk filled before the posting with ever more room left: every posting that finds too little fails as a whole
// and posts once when the disk has room again; from some room on, it goes through. Then the disk is filled at each
// of the posting's writes, with no room, half of that room or a little less than it left: the posting fails as a
// whole every time.
TEST_P(FullDiskPosting, FailsAsAWholeThenPostsOnceWithRoomAgain)
{
    {
        QTemporaryDir probe;
        const SmallDisk disk(probe.filePath(QStringLiteral("disk")), 64);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why().toStdString() << " (the fault-trigger tests cover a refused write)";
    }
    int enough = 0; // the room the posting needs, to the next step
    while (postOnAFullDisk(0, enough) && enough < kDiskKib / 2)
        enough += kStepKib;
    ASSERT_GT(enough, 0) << "posted on a full disk";
    ASSERT_LT(enough, kDiskKib / 2) << "never posted";

    const int writes = writesOfAPosting();
    ASSERT_GT(writes, 2);
    for (int at = 1; at <= writes; ++at)
        for (const int left : {0, enough / (2 * kStepKib) * kStepKib, enough - kStepKib})
            EXPECT_TRUE(postOnAFullDisk(at, left))
                << "posted, filled at write " << at << " with " << left << " KiB left";
}

INSTANTIATE_TEST_SUITE_P(Postings, FullDiskPosting,
                         ::testing::Values(Posting{"SaleLine", saleLine}, Posting{"Collection", collection}),
                         support::CaseNamed());

} // namespace
