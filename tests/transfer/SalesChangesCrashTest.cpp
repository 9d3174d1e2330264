#include "TransferFixture.h"

#include "core/posting/CustomerDeletion.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/LineCorrection.h"
#include "core/posting/PostingError.h"
#include "transfer/operations/SalesmanToCentral.h"
#include "transfer/operations/TabletToCentral.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/walk/TransferStep.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the sales program may do to a sale line (cancel it, correct it from 140 to 180, clear its customer's ledger)
// while an upload of it is killed anywhere, between its far and its tablet commits among other places, and what the
// rerun then makes of it. Whatever the sales program did ends as it would had it been done while no upload was
// between its two commits (before the upload, between two of its routines, or after it), on the tablet and in every
// file that took the line; whatever it refused is not done at all.

namespace {

const QString kLine = QStringLiteral("1000000001");

// Routines one after the other, each returning what it says of rows it left.
using Routines = std::vector<std::function<QString(const transfer::TransferPaths &paths)>>;

// One routine: `send` on a fresh routine object of terminal 1; what it said.
template <typename Upload>
std::function<QString(const transfer::TransferPaths &paths)> routine(const std::function<void(Upload &)> &send)
{
    return [send](const transfer::TransferPaths &paths) {
        Upload upload(paths, transfer::Terminal(QStringLiteral("1")));
        send(upload);
        return upload.failures().message();
    };
}

// An upload as Tesvira runs it (its operation on terminal 1), and its routines one by one: what the sales program
// may do between two of them is what a kill and a rerun may lead to.
struct UploadRun
{
    std::function<transfer::TransferAnswer(const transfer::TransferPaths &paths)> operation;
    Routines routines;
};

template <typename Operation>
transfer::TransferAnswer asTesviraRuns(const transfer::TransferPaths &paths)
{
    transfer::TransferScreen none;
    return Operation(paths, transfer::Terminal(QStringLiteral("1"))).run(none);
}

const UploadRun kNormalUpload = {
    asTesviraRuns<transfer::TabletToCentral>,
    {routine<transfer::JournalUpload>([](transfer::JournalUpload &upload) { upload.run(); }),
     routine<transfer::CustomerAccountUpload>([](transfer::CustomerAccountUpload &upload) { upload.run(); }),
     routine<transfer::StockSerialUpload>([](transfer::StockSerialUpload &upload) { upload.run(); }),
     routine<transfer::InvoiceUpload>([](transfer::InvoiceUpload &upload) { upload.run(); })},
};
const UploadRun kSalesmanUpload = {
    asTesviraRuns<transfer::SalesmanToCentral>,
    {routine<transfer::SalesmanUpload>([](transfer::SalesmanUpload &upload) { upload.sendCards(); }),
     routine<transfer::SalesmanUpload>([](transfer::SalesmanUpload &upload) { upload.stageLines(); }),
     routine<transfer::InvoiceUpload>([](transfer::InvoiceUpload &upload) { upload.run(); })},
};

// The upload on a copy of a home; what it said, if anything.
QStringList run(const UploadRun &upload, const QString &folder)
{
    const transfer::TransferAnswer answer = upload.operation(TransferFixture::pathsUnder(folder));
    QStringList messages;
    for (const QString &message : {answer.said, answer.failures.message()})
        if (!message.isEmpty())
            messages << message;
    return messages;
}

// The routines from `from` up to `to` (not included), on a copy of a home.
void runRoutines(const Routines &routines, const QString &folder, std::size_t from, std::size_t to)
{
    for (std::size_t at = from; at < to; ++at)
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
        EXPECT_TRUE(refused.reason().startsWith(QStringLiteral("Veri Aktarımı Yapılmış")))
            << refused.reason().toStdString();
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
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, "
                              "Hesap) VALUES ('C1', 'Bir', 140, 0, 140, 'Borç')"));
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Aciklama, DigerId, "
                              "yeni) VALUES ('C1', 140, 'Satış', ?, 1)"),
               {kLine});
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, CikanMik, "
                              "CikanTutar, KalanB) VALUES ('P1', 'Bir', 10, 1, 140, 9)"));
        tablet(QStringLiteral("Stok.mdb"),
               QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, "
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
                                                   {PathKind::LocalFile, "Tablet.mdb", "Datam"},
                                                   {PathKind::LocalFile, "Cari.mdb", "CariKartlar"},
                                                   {PathKind::LocalFile, "Cari.mdb", "CariHareket"},
                                                   {PathKind::LocalFile, "Stok.mdb", "StokKartlar"},
                                                   {PathKind::LocalFile, "Stok.mdb", "StokHareket"},
                                                   {PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},
                                                   {PathKind::CompanyFile, "Cari.mdb", "CariHareket"},
                                                   {PathKind::CompanyFile, "Stok.mdb", "StokKartlar"},
                                                   {PathKind::CompanyFile, "Stok.mdb", "StokHareket"},
                                                   {PathKind::CompanyFile, "Fatura.mdb", "GirenCikan"},
                                                   {PathKind::CompanyFile, "Plasiyer.mdb", "Plasiyer"},
                                               });
        for (const QString &row :
             rowsOf(transfer::transferPath(PathKind::ExchangeFile, pathsUnder(folder), QStringLiteral("Tablet.mdb")),
                    QStringLiteral("Datam")))
            all << QStringLiteral("shared:") + row;
        return all;
    }

    // What a run of the upload on a copy of the base is compared with: the files after a clean upload, and what each
    // change may lead to, the files after a clean upload with the change made before it, between two of its
    // routines or after it (where the sales program allows it then).
    struct Expected
    {
        QStringList clean;
        std::map<std::string, std::vector<QStringList>> allowed;
    };
    Expected expected(const UploadRun &upload, const QString &work) const
    {
        Expected e;
        int writes = 0;
        e.clean = snapshot(cleanRun(
            work, [&](const QString &folder) { run(upload, folder); }, writes));
        const std::size_t routines = upload.routines.size();
        for (const Change &change : changes())
            for (std::size_t at = 0; at <= routines; ++at) {
                const QString folder = copyOfHome(
                    work, QStringLiteral("%1-%2").arg(QString::fromLatin1(change.name)).arg(at));
                runRoutines(upload.routines, folder, 0, at);
                if (made(change, pathsUnder(folder).LocalPath)) {
                    runRoutines(upload.routines, folder, at, routines);
                    e.allowed[change.name].push_back(snapshot(folder));
                }
            }
        return e;
    }
    // A copy the upload ran on after the change was tried (`done`: the sales program made it): as a clean upload
    // when refused, else one of the change's outcomes; no record of a row between two commits left.
    static void expectOutcome(const Expected &e, const Change &change, bool done, const QString &folder,
                              const std::string &when)
    {
        const QStringList result = snapshot(folder);
        if (!done) {
            EXPECT_EQ(result, e.clean) << change.name << " refused, " << when;
        } else {
            const auto &allowed = e.allowed.at(change.name);
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), result), allowed.end())
                << change.name << " made, " << when;
        }
        EXPECT_EQ(leftRecords(folder), QStringList()) << change.name << ", " << when;
    }

    // Kills the upload at each sync of its commits (every one: a commit of the far file's followed by a kill is
    // what leaves a row there that the tablet has not marked); on the folder it left, each change (and none) is tried,
    // the upload run again, and the files compared with what the change may lead to (see expected).
    void sweep(const UploadRun &upload, const QString &child, SweepShare share = {})
    {
        buildBase();
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const Expected e = expected(upload, work.path());
        const long syncs = killAtEverySync(
            work.path(), [&](const QString &folder) { run(upload, folder); }, child,
            [&](const QString &folder, int n) {
                for (const Change &change : changes()) {
                    const QString copy = folder + QStringLiteral("-") + QString::number(&change - changes().data());
                    copyTree(folder, copy);
                    const bool done = made(change, pathsUnder(copy).LocalPath);
                    run(upload, copy);
                    expectOutcome(e, change, done, copy, "killed at sync " + std::to_string(n));
                }
                run(upload, folder);
                EXPECT_EQ(snapshot(folder), e.clean) << "killed at sync " << n;
            },
            std::numeric_limits<long>::max(), share);
        EXPECT_GT(syncs, 10);
    }

    // Each change made as each walk of the upload begins, just after it chose its rows and before it recorded
    // itself in flight (so that the sales program allows it): the walk takes the line as the change left it, and
    // the files end as they would had the change been made before that routine, with no row said to be left.
    void changeAtEachSelect(const UploadRun &upload)
    {
        buildBase();
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const Expected e = expected(upload, work.path());
        for (const Change &change : changes())
            for (int walk = 0;; ++walk) {
                const QString folder = copyOfHome(
                    work.path(), QStringLiteral("select-%1-%2").arg(QString::fromLatin1(change.name)).arg(walk));
                int walks = 0;
                std::optional<bool> done;
                std::optional<transfer::TransferStep::BeforeWalkForTests> changing;
                changing.emplace([&](const QString &) {
                    if (walks++ == walk)
                        done = made(change, pathsUnder(folder).LocalPath);
                });
                const QStringList messages = run(upload, folder);
                changing.reset();
                if (!done)
                    break;
                const std::string when = "at walk " + std::to_string(walk);
                EXPECT_EQ(messages, QStringList()) << change.name << " " << when;
                expectOutcome(e, change, *done, folder, when);
            }
    }
};

TEST_F(SalesChangesCrashTest, WhatTheSalesProgramDoesAsTheNormalUploadChoosesItsRowsReachesEveryFileOrNone)
{
    changeAtEachSelect(kNormalUpload);
}

TEST_F(SalesChangesCrashTest, WhatTheSalesProgramDoesAsTheSalesmanUploadChoosesItsRowsReachesEveryFileOrNone)
{
    changeAtEachSelect(kSalesmanUpload);
}

// The uploads make the most syncs of all: their sweeps are shared out among tests that run side by side.
constexpr long kNormalSweepParts = 6;
class SalesChangesNormalSweep : public SalesChangesCrashTest, public ::testing::WithParamInterface<long>
{
};

TEST_P(SalesChangesNormalSweep, WhatTheSalesProgramDoesBetweenTheNormalUploadsCommitsReachesEveryFileOrNone)
{
    sweep(kNormalUpload, QStringLiteral("SalesChangesCrashChild.NormalUploadDies"), {GetParam(), kNormalSweepParts});
}

INSTANTIATE_TEST_SUITE_P(Part, SalesChangesNormalSweep, ::testing::Range(0L, kNormalSweepParts));

constexpr long kSalesmanSweepParts = 3;
class SalesChangesSalesmanSweep : public SalesChangesCrashTest, public ::testing::WithParamInterface<long>
{
};

TEST_P(SalesChangesSalesmanSweep, WhatTheSalesProgramDoesBetweenTheSalesmanUploadsCommitsReachesEveryFileOrNone)
{
    sweep(kSalesmanUpload, QStringLiteral("SalesChangesCrashChild.SalesmanUploadDies"),
          {GetParam(), kSalesmanSweepParts});
}

INSTANTIATE_TEST_SUITE_P(Part, SalesChangesSalesmanSweep, ::testing::Range(0L, kSalesmanSweepParts));

} // namespace
