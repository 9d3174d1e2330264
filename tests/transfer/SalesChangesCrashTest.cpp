#include "TransferFixture.h"

#include "core/posting/CustomerDeletion.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/LineCorrection.h"
#include "core/posting/PostingError.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <vector>

// What the sales program may do to a sale line (cancel it, correct it from 140 to 180, clear its customer's ledger)
// while an upload of it is killed anywhere, between its far and its tablet commits among other places, and what the
// rerun then makes of it. Whatever the sales program did ends as it would had it been done while no upload was
// between its two commits (before the upload, between two of its routines, or after it), on the tablet and in every
// file that took the line; whatever it refused is not done at all.

// clang-format off
namespace {

const QString kLine = QStringLiteral("1000000001");

// An upload as Tesvira runs it: its routines, one after the other.
using Routines = std::vector<std::function<void(const transfer::TransferPaths &paths)>>;

const Routines kNormalUpload = {
    [](const transfer::TransferPaths &paths) { transfer::JournalUpload(paths, QStringLiteral("1")).run(); },
    [](const transfer::TransferPaths &paths) { transfer::CustomerAccountUpload(paths, QStringLiteral("1")).run(); },
    [](const transfer::TransferPaths &paths) { transfer::StockSerialUpload(paths, QStringLiteral("1")).run(); },
};
const Routines kSalesmanUpload = {
    [](const transfer::TransferPaths &paths) { transfer::SalesmanUpload(paths, QStringLiteral("1")).sendCards(); },
    [](const transfer::TransferPaths &paths) { transfer::SalesmanUpload(paths, QStringLiteral("1")).stageLines(); },
};

// The routines from `from` on, on a copy of a home.
void run(const Routines &routines, const QString &folder, std::size_t from = 0)
{
    for (std::size_t at = from; at < routines.size(); ++at)
        routines[at](TransferFixture::pathsUnder(folder));
}

void normalUpload(const QString &folder)
{
    run(kNormalUpload, folder);
}

void salesmanUpload(const QString &folder)
{
    run(kSalesmanUpload, folder);
}

TEST(SalesChangesCrashChild, NormalUploadDies)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    normalUpload(folder);
}

TEST(SalesChangesCrashChild, SalesmanUploadDies)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    salesmanUpload(folder);
}

// What the sales program does to the line, on a data folder; false when it refused, nothing changed.
struct Change
{
    const char *name;
    std::function<void(const QString &tablet)> run;
};

const std::vector<Change> &changes()
{
    static const std::vector<Change> all = {
        {"cancel",
         [](const QString &tablet) {
             sales::LineCancellation(tablet + QStringLiteral("Cari.mdb"), tablet + QStringLiteral("Stok.mdb"),
                                     tablet + QStringLiteral("Tablet.mdb"), tablet + QStringLiteral("SeriNo.mdb"))
                 .cancel(kLine, QStringLiteral("Bir"));
         }},
        {"correct",
         [](const QString &tablet) {
             sales::LineCorrection(tablet + QStringLiteral("Cari.mdb"), tablet + QStringLiteral("Stok.mdb"),
                                   tablet + QStringLiteral("Tablet.mdb"))
                 .correct({kLine, QStringLiteral("180"), QStringLiteral("1"), QStringLiteral("180")});
         }},
        {"delete the customer",
         [](const QString &tablet) {
             catalogue::CustomerDeletion(tablet + QStringLiteral("Cari.mdb"), tablet + QStringLiteral("Stok.mdb"),
                                         tablet + QStringLiteral("Tablet.mdb"))
                 .clearMovements(QStringLiteral("C1"));
         }},
    };
    return all;
}

// Runs the change; false when the sales program refused it, as it says to the salesman.
bool made(const Change &change, const QString &tablet)
{
    try {
        change.run(tablet);
        return true;
    } catch (const sales::PostingError &refused) {
        EXPECT_TRUE(refused.reason().startsWith(QStringLiteral("Veri Aktarımı Yapılmış"))) << refused.reason().toStdString();
        return false;
    }
}

class SalesChangesCrashTest : public TransferFixture
{
protected:

    // Customer C1 and product P1 on both sides; on the tablet a sale of one P1 to C1 for 140, not yet sent.
    void buildBase()
    {
        seedTablet();
        const CentralCompany &central = company(true);
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 0);
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, "
                                                          "Hesap) VALUES ('C1', 'Bir', 140, 0, 140, 'Borç')"));
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Aciklama, DigerId, "
                                                          "yeni) VALUES ('C1', 140, 'Satış', ?, 1)"),
               {kLine});
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, CikanMik, "
                                                          "CikanTutar, KalanB) VALUES ('P1', 'Bir', 10, 1, 140, 9)"));
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, "
                                                          "Tutar, DigerId, Carisi, yeni) "
                                                          "VALUES ('P1', 'Satış', 1, 140, ?, 'C1', 1)"),
               {kLine});
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Fiyat, Miktar, Tutar, Tarih, yeni) "
                              "VALUES (?, 'C1', 'P1', 'Satış', 140, 1, 140, '2026-12-13 10:15:30', 1)"),
               {kLine});
    }

    static QStringList snapshot(const QString &folder)
    {
        using transfer::PathKind;
        QStringList all = rowsOfTables(folder, {
            {PathKind::LocalFile, "Tablet.mdb", "Datam"},        {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},
            {PathKind::LocalFile, "Cari.mdb", "CariHareket"},    {PathKind::LocalFile, "Stok.mdb", "StokKartlar"},
            {PathKind::LocalFile, "Stok.mdb", "StokHareket"},    {PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},
            {PathKind::CompanyFile, "Cari.mdb", "CariHareket"},  {PathKind::CompanyFile, "Stok.mdb", "StokKartlar"},
            {PathKind::CompanyFile, "Stok.mdb", "StokHareket"},  {PathKind::CompanyFile, "Fatura.mdb", "GirenCikan"},
            {PathKind::CompanyFile, "Plasiyer.mdb", "Plasiyer"},
        });
        for (const QString &row :
             rowsOf(transfer::transferPath(PathKind::ExchangeFile, pathsUnder(folder), QStringLiteral("Tablet.mdb")),
                    QStringLiteral("Datam")))
            all << QStringLiteral("shared:") + row;
        return all;
    }

    // Kills the upload at each sync of its commits (every one: a commit of the far file's followed by a kill is
    // what leaves a row there that the tablet has not marked); on the folder it left, each change (and none) is tried, the upload run
    // again, and the files compared with what the change may lead to: the files after a clean upload with the change
    // made before it, between two of its routines or after it (where the sales program allows it then).
    void sweep(const Routines &upload, const QString &child)
    {
        buildBase();
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        int writes = 0;
        const QStringList clean = snapshot(cleanRun(work.path(), [&](const QString &folder) { run(upload, folder); },
                                                    writes));
        std::map<std::string, std::vector<QStringList>> outcomes;
        for (const Change &change : changes())
            for (std::size_t at = 0; at <= upload.size(); ++at) {
                const QString folder = copyOfHome(
                    work.path(), QStringLiteral("%1-%2").arg(QString::fromLatin1(change.name)).arg(at));
                for (std::size_t routine = 0; routine < at; ++routine)
                    upload[routine](pathsUnder(folder));
                if (made(change, pathsUnder(folder).LocalPath)) {
                    run(upload, folder, at);
                    outcomes[change.name].push_back(snapshot(folder));
                }
            }
        const long syncs = killAtEverySync(work.path(), [&](const QString &folder) { run(upload, folder); }, child,
                                           [&](const QString &folder, int n) {
            for (const Change &change : changes()) {
                const QString copy = folder + QStringLiteral("-") + QString::number(&change - changes().data());
                copyTree(folder, copy);
                const bool done = made(change, pathsUnder(copy).LocalPath);
                run(upload, copy);
                const QStringList result = snapshot(copy);
                if (!done) {
                    EXPECT_EQ(result, clean) << change.name << " refused, killed at sync " << n;
                } else {
                    const auto &allowed = outcomes[change.name];
                    EXPECT_NE(std::find(allowed.begin(), allowed.end(), result), allowed.end())
                        << change.name << " made, killed at sync " << n;
                }
                EXPECT_EQ(leftRecords(copy), QStringList()) << change.name << ", killed at sync " << n;
            }
            run(upload, folder);
            EXPECT_EQ(snapshot(folder), clean) << "killed at sync " << n;
        }, std::numeric_limits<long>::max());
        EXPECT_GT(syncs, 10);
    }
};

TEST_F(SalesChangesCrashTest, WhatTheSalesProgramDoesBetweenTheNormalUploadsCommitsReachesEveryFileOrNone)
{
    sweep(kNormalUpload, QStringLiteral("SalesChangesCrashChild.NormalUploadDies"));
}

TEST_F(SalesChangesCrashTest, WhatTheSalesProgramDoesBetweenTheSalesmanUploadsCommitsReachesEveryFileOrNone)
{
    sweep(kSalesmanUpload, QStringLiteral("SalesChangesCrashChild.SalesmanUploadDies"));
}

} // namespace
// clang-format on
