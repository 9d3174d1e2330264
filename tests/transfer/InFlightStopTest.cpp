#include "TransferFixture.h"

#include "core/base/UploadsInFlight.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/PostingError.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/SelfProcess.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/walk/RowBatch.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <vector>

// An upload stopped by a failure at each place its walks can fail (a file held past the wait as a batch begins, a
// unit whose failure ends its batch, a commit of either side refused), each stop in a process of its own that then
// ends: the upload's record on the tablet covers only rows a far file holds and the tablet has not marked, and the
// sales program cancels a line none of whose rows left, while a line a far file holds is still refused.

namespace {

const char *kFolder = "VR_IN_FLIGHT_STOP_FOLDER";
const char *kStopAt = "VR_IN_FLIGHT_STOP_AT";
const char *kUpload = "VR_IN_FLIGHT_STOP_UPLOAD";

// Three sales on the tablet; another folder's line holds the second's identifier in the shared journal, so that the
// journal's walk sends the first and the third and leaves the second between them.
const QStringList kLines = {QStringLiteral("1000000001"), QStringLiteral("1000000002"), QStringLiteral("1000000003")};

// An upload as Tesvira runs it, routine after routine, a routine's stop caught as the window catches it; a routine
// run after a stop would hide what the stop left.
using Routine = std::function<void(const transfer::TransferPaths &paths)>;
template <typename Upload>
Routine routine(const std::function<void(Upload &)> &send)
{
    return [send](const transfer::TransferPaths &paths) {
        Upload upload(paths, transfer::Terminal(QStringLiteral("1")));
        try {
            send(upload);
        } catch (const std::exception &) {
            // Said by the window; what the stop left on the files is what counts here.
        }
    };
}
const std::vector<std::vector<Routine>> &uploads()
{
    static const std::vector<std::vector<Routine>> all = {
        {routine<transfer::JournalUpload>([](transfer::JournalUpload &u) { u.run(); }),
         routine<transfer::CustomerAccountUpload>([](transfer::CustomerAccountUpload &u) { u.run(); }),
         routine<transfer::StockSerialUpload>([](transfer::StockSerialUpload &u) { u.run(); })},
        {routine<transfer::SalesmanUpload>([](transfer::SalesmanUpload &u) { u.sendCards(); }),
         routine<transfer::SalesmanUpload>([](transfer::SalesmanUpload &u) { u.stageLines(); })},
    };
    return all;
}

// Every place a walk fails at, counted as the walks reach them: each side's transaction of a batch about to begin
// (held past the wait) and about to commit (refused), and each unit kept (a failure that ends its batch). With a
// place given, the walk fails there.
class StopPoints
{
public:
    explicit StopPoints(int stopAt = 0)
        : m_stopAt(stopAt), m_faults([this](transfer::RowBatch::FaultForTests::Step step, const QString &file) {
              using Step = transfer::RowBatch::FaultForTests::Step;
              if (reached())
                  throw step == Step::Begin
                      ? db::DatabaseError(db::DatabaseError::Code::Busy, QStringLiteral("database is locked"), {}, file)
                      : db::DatabaseError(db::DatabaseError::Code::Sql, QStringLiteral("disk I/O error"), {}, file);
          }),
          m_units([this] {
              if (reached())
                  throw db::DatabaseError(db::DatabaseError::Code::Interrupted, QStringLiteral("interrupted"));
          })
    {
    }
    int count() const { return m_count; }
    bool stopped() const { return m_stopAt > 0 && m_count >= m_stopAt; }

private:
    bool reached() { return ++m_count == m_stopAt; }

    int m_stopAt;
    int m_count = 0;
    transfer::RowBatch::FaultForTests m_faults;
    transfer::RowBatch::RowCheckForTests m_units;
};

// The upload `upload` on a copy of the home, stopped at the place `stopAt` (none: counted only); the places reached.
int runUpload(std::size_t upload, const QString &folder, int stopAt = 0)
{
    const StopPoints points(stopAt);
    for (const Routine &r : uploads().at(upload)) {
        r(TransferFixture::pathsUnder(folder));
        if (points.stopped())
            break;
    }
    return points.count();
}

TEST(InFlightStopChild, UploadStops)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the stop test's child";
    runUpload(std::size_t(qEnvironmentVariableIntValue(kUpload)), folder, qEnvironmentVariableIntValue(kStopAt));
}

// The rows of the tablet's tables that a far file holds under a key of a batch the tablet has not recorded done:
// rows that left and wait for their mark. By the tablet table, rowids.
using Rows = QMap<QString, QSet<qint64>>;

QStringList column(const QString &file, const char *sql)
{
    QStringList values;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *select = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) == SQLITE_OK)
            while (sqlite3_step(select) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return values;
}

Rows heldByFarFiles(const QString &folder)
{
    const QChar separator(0x1f);
    const transfer::TransferPaths paths = TransferFixture::pathsUnder(folder);
    QSet<QString> done;
    QDirIterator tablet(paths.LocalPath, {QStringLiteral("*.mdb")}, QDir::Files);
    while (tablet.hasNext())
        for (const QString &record : column(tablet.next(), "SELECT Anahtar FROM vr_received"))
            done.insert(record.section(separator, -1));
    // The kind a key names, and the tablet table its row lies in.
    const QMap<QString, QString> tableOf = {
        {QStringLiteral("Datam"), QStringLiteral("Datam")},
        {QStringLiteral("CariKartlar"), QStringLiteral("CariKartlar")},
        {QStringLiteral("CariHareket"), QStringLiteral("CariHareket")},
        {QStringLiteral("StokHareket"), QStringLiteral("StokHareket")},
        {QStringLiteral("GirenCikan"), QStringLiteral("StokHareket")},
        {QStringLiteral("SeriNo"), QStringLiteral("SeriNo")},
    };
    Rows held;
    QDirIterator far(folder + QStringLiteral("/unc"), {QStringLiteral("*.mdb")}, QDir::Files,
                     QDirIterator::Subdirectories);
    while (far.hasNext())
        for (const QString &key : column(far.next(), "SELECT Anahtar FROM vr_received")) {
            // <folder>␟<batch>␟<kind>␟<identity>, the identity ending with the row's rowid.
            const QStringList parts = key.split(separator);
            if (parts.size() < 4 || done.contains(parts.at(1)))
                continue;
            held[tableOf.value(parts.at(2), parts.at(2))].insert(parts.last().toLongLong());
        }
    return held;
}

class InFlightStopTest : public TransferFixture, public ::testing::WithParamInterface<std::size_t>
{
protected:
    void SetUp() override
    {
        seedTablet();
        const CentralCompany &central = company(true);
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 0);
        db::Database(central.exchangeFile(QStringLiteral("Tablet.mdb")))
            .Execute(QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, Tarih, yeni) "
                                    "VALUES (?, 'C9', 'P9', 'Satış', 5, '2026-12-01 09:00:00', 0)"),
                     {kLines.at(1)});
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, "
                                                          "Bakiye, Hesap, yeni) VALUES ('C1', 'Bir', 420, 0, 420, "
                                                          "'Borç', 1)"));
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, "
                                                          "CikanMik, CikanTutar, KalanB) VALUES ('P1', 'Bir', 10, 3, "
                                                          "420, 7)"));
        for (const QString &line : kLines) {
            tablet(QStringLiteral("Cari.mdb"),
                   QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Aciklama, DigerId, yeni) "
                                  "VALUES ('C1', 140, 'Satış', ?, 1)"),
                   {line});
            tablet(QStringLiteral("Stok.mdb"),
                   QStringLiteral("INSERT INTO StokHareket (StokHarKod, GirisCikis, Miktar, Tutar, DigerId, Carisi, "
                                  "yeni) VALUES ('P1', 'Satış', 1, 140, ?, 'C1', 1)"),
                   {line});
            tablet(QStringLiteral("Tablet.mdb"),
                   QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Fiyat, Miktar, Tutar, Tarih, "
                                  "yeni) VALUES (?, 'C1', 'P1', 'Satış', 140, 1, 140, '2026-12-13 10:15:30', 1)"),
                   {line});
        }
    }

    // No record covers an unmarked row that no far file holds.
    static void expectCoveredRowsHeld(const QString &folder, const Rows &held, const std::string &when)
    {
        const QString tablet = pathsUnder(folder).LocalPath;
        const std::pair<const char *, const char *> tables[] = {{"Tablet.mdb", "Datam"},
                                                                {"Cari.mdb", "CariKartlar"},
                                                                {"Cari.mdb", "CariHareket"},
                                                                {"Stok.mdb", "StokHareket"},
                                                                {"SeriNo.mdb", "SeriNo"}};
        for (const auto &[file, name] : tables) {
            const QString table = QString::fromLatin1(name);
            db::Database database(tablet + QString::fromLatin1(file));
            auto rows = database.OpenRecordset(QStringLiteral("Select * From %1 Where yeni=1").arg(table));
            for (; !rows->Eof(); rows->MoveNext()) {
                const qint64 rowid = rows->Bookmark();
                if (core::UploadsInFlight::covers(database, table, QStringLiteral("rowid = ? AND yeni = 1"), {rowid})) {
                    EXPECT_TRUE(held.value(table).contains(rowid))
                        << when << ": " << name << " row " << rowid << " covered, and no far file holds it";
                }
            }
        }
    }

    // Whether one of the line's rows is unmarked on the tablet and held by a far file, or its journal row is marked
    // sent: what the sales program must refuse to cancel.
    static bool lineLeft(const QString &folder, const QString &line, const Rows &held)
    {
        const QString tablet = pathsUnder(folder).LocalPath;
        if (valueOf(tablet + QStringLiteral("Tablet.mdb"), QStringLiteral("Select Sube From Datam Where DigerId=?"),
                    {line})
                .toString()
            == QLatin1String("X"))
            return true;
        const std::pair<const char *, const char *> tables[] = {
            {"Tablet.mdb", "Datam"}, {"Cari.mdb", "CariHareket"}, {"Stok.mdb", "StokHareket"}};
        for (const auto &[file, name] : tables) {
            const QString table = QString::fromLatin1(name);
            db::Database database(tablet + QString::fromLatin1(file));
            auto rows = database.OpenRecordset(QStringLiteral("Select * From %1 Where DigerId=? And yeni=1").arg(table),
                                               {line});
            for (; !rows->Eof(); rows->MoveNext())
                if (held.value(table).contains(rows->Bookmark()))
                    return true;
        }
        return false;
    }

    static bool cancelled(const QString &folder, const QString &line)
    {
        const QString tablet = pathsUnder(folder).LocalPath;
        try {
            sales::LineCancellation(tablet + QStringLiteral("Cari.mdb"), tablet + QStringLiteral("Stok.mdb"),
                                    tablet + QStringLiteral("Tablet.mdb"), tablet + QStringLiteral("SeriNo.mdb"))
                .cancel(line, QStringLiteral("Bir"));
            return true;
        } catch (const sales::PostingError &refused) {
            EXPECT_EQ(refused.reason(), sales::LineCancellation::kSentMessage);
            return false;
        }
    }
};

TEST_P(InFlightStopTest, AStoppedUploadLeavesTheSalesProgramTheLinesThatDidNotLeave)
{
    const std::size_t upload = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const int points = runUpload(upload, copyOfHome(work.path(), QStringLiteral("count")));
    ASSERT_GT(points, 5);
    int refusedLeft = 0;
    int cancelledStayed = 0;
    int bothAtOnce = 0;
    for (int at = 1; at <= points; ++at) {
        const std::string when = "stopped at place " + std::to_string(at);
        const QString folder = copyOfHome(work.path(), QStringLiteral("stop%1").arg(at));
        auto child = startSelf(QStringLiteral("InFlightStopChild.UploadStops"),
                               {{QString::fromLatin1(kFolder), folder},
                                {QString::fromLatin1(kStopAt), QString::number(at)},
                                {QString::fromLatin1(kUpload), QString::number(upload)}});
        ASSERT_TRUE(child->waitForFinished(120000)) << when;
        ASSERT_EQ(child->exitStatus(), QProcess::NormalExit) << when;
        ASSERT_EQ(child->exitCode(), 0) << when;

        const Rows held = heldByFarFiles(folder);
        expectCoveredRowsHeld(folder, held, when);
        int left = 0;
        int stayed = 0;
        for (const QString &line : kLines) {
            const bool leftAlready = lineLeft(folder, line, held);
            EXPECT_EQ(cancelled(folder, line), !leftAlready) << when << ", line " << line.toStdString();
            (leftAlready ? left : stayed)++;
        }
        refusedLeft += left;
        cancelledStayed += stayed;
        bothAtOnce += left > 0 && stayed > 0 ? 1 : 0;
    }
    // The stops met lines of both kinds; in the normal upload's journal, where the second line is not sent, a stop
    // between the two commits leaves both at once.
    EXPECT_GT(refusedLeft, 0);
    EXPECT_GT(cancelledStayed, 0);
    if (upload == 0) {
        EXPECT_GT(bothAtOnce, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Uploads, InFlightStopTest, ::testing::Values(std::size_t(0), std::size_t(1)),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                             return info.param == 0 ? std::string("Normal") : std::string("Salesman");
                         });

} // namespace
