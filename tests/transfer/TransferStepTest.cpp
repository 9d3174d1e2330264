#include "transfer/walk/TransferStep.h"

#include "TransferFixture.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/walk/TransferSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

// A step's walk over five new tablet rows ("A".."E") that each go to a central file and are marked sent on the
// tablet, one unit a row: what a failing row leaves on both sides, what the tally and the window are told.

namespace {

void makeFile(const QString &path, const char *sql)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

class TransferStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeFile(transfer::transferPath(transfer::PathKind::LocalFile, m_paths, QStringLiteral("Liste.mdb")),
                 "CREATE TABLE Satirlar (Kod TEXT, Yeni INTEGER);"
                 "INSERT INTO Satirlar VALUES ('A',1),('B',1),('C',1),('D',1),('E',1),('X',0);");
        makeFile(transfer::transferPath(transfer::PathKind::CompanyFile, m_paths, QStringLiteral("Liste.mdb")),
                 "CREATE TABLE Alinan (Kod TEXT);");
    }

    transfer::TransferProgress progress()
    {
        transfer::TransferProgress p;
        p.range = [this](int min, int max) { m_range = {min, max}; };
        p.value = [this](int v) { m_values.push_back(v); };
        return p;
    }

    // A row's unit: the row copied to the central file and marked sent, failing at its end (both sides written,
    // another append open, `fail` called) for the codes in `failing`.
    static std::function<void()> unitFor(
        db::Recordset &rows, db::Recordset &added, const QStringList &failing,
        const std::function<void()> &fail = [] { throw std::runtime_error("refused"); })
    {
        return [&rows, &added, failing, fail] {
            rows.Edit();
            const QString code = rows.value(QStringLiteral("Kod")).toString();
            added.AddNew();
            added.setValue(QStringLiteral("Kod"), code);
            added.Update();
            rows.setValue(QStringLiteral("Yeni"), 0);
            rows.Update();
            if (failing.contains(code)) {
                added.AddNew();
                fail();
            }
        };
    }

    // Sends the rows through `walk` (see unitFor); returns what the walk returned.
    using Walk = std::function<int(transfer::TransferStep &step, const transfer::WrittenFiles &written,
                                   db::Recordset &rows, db::Recordset *added, const std::function<void()> &unit)>;
    int send(
        const Walk &walk, const QStringList &failing,
        const std::function<void()> &fail = [] { throw std::runtime_error("refused"); })
    {
        transfer::TransferStep step(m_paths, progress(), m_tally);
        db::Database tablet = step.tablet(QStringLiteral("Liste.mdb"));
        db::Database central = step.central(QStringLiteral("Liste.mdb"));
        db::Recordset &rows = step.select(tablet, QStringLiteral("Select * From Satirlar Where Yeni=1"));
        auto added = transfer::appender(central, QStringLiteral("Alinan"));
        const int kept = walk(step, {central, tablet}, rows, added.get(), unitFor(rows, *added, failing, fail));
        m_addedLeftOpen = added->EditMode() != db::Recordset::EditState::None;
        return kept;
    }

    QStringList codes(transfer::PathKind kind, const QString &select) const
    {
        transfer::TransferSession session(transfer::transferPath(transfer::PathKind::LocalFile, m_paths));
        db::Database file = session.open(transfer::transferPath(kind, m_paths, QStringLiteral("Liste.mdb")));
        QStringList found;
        for (auto rows = file.OpenRecordset(select); !rows->Eof(); rows->MoveNext())
            found << rows->value(QStringLiteral("Kod")).toString();
        found.sort();
        return found;
    }
    QStringList central() const { return codes(transfer::PathKind::CompanyFile, QStringLiteral("Alinan")); }
    QStringList stillNew() const
    {
        return codes(transfer::PathKind::LocalFile, QStringLiteral("Select * From Satirlar Where Yeni=1"));
    }

    QTemporaryDir m_dir;
    transfer::TransferPaths m_paths = TransferFixture::pathsUnder(m_dir.path());
    transfer::FailureTally m_tally;
    std::pair<int, int> m_range{-1, -1};
    std::vector<int> m_values;
    bool m_addedLeftOpen = true;
};

const QString kRefused = transfer::failureCause(std::runtime_error("refused"));

TEST_F(TransferStepTest, AWalkGoesOnPastARowThatFailsAndLeavesItWhollyToDo)
{
    const int kept = send(
        [](transfer::TransferStep &step, const transfer::WrittenFiles &written, db::Recordset &, db::Recordset *added,
           const std::function<void()> &unit) { return step.walk(written, {added}, unit, {.barMinimum = 1}); },
        {QStringLiteral("B"), QStringLiteral("E")});

    EXPECT_EQ(kept, 3);
    EXPECT_EQ(central(), QStringList({"A", "C", "D"}));
    EXPECT_EQ(stillNew(), QStringList({"B", "E"}));
    EXPECT_EQ(m_tally.rowsLeft(), 2);
    EXPECT_EQ(m_tally.firstCause(), kRefused);
    EXPECT_FALSE(m_addedLeftOpen);
    EXPECT_EQ(m_range, std::make_pair(1, 6));
    ASSERT_FALSE(m_values.empty());
    EXPECT_EQ(m_values.back(), 5);
}

// A row that finds a file damaged stops the walk: nothing more is written into the file, the batch it was in is
// kept on no side, and the tally names the file.
TEST_F(TransferStepTest, ARowThatFindsAFileDamagedStopsTheWalkAndKeepsNothingOfItsBatch)
{
    const QString file = transfer::transferPath(transfer::PathKind::CompanyFile, m_paths, QStringLiteral("Liste.mdb"));
    EXPECT_THROW(send([](transfer::TransferStep &step, const transfer::WrittenFiles &written, db::Recordset &,
                         db::Recordset *added,
                         const std::function<void()> &unit) { return step.walk(written, {added}, unit); },
                      {QStringLiteral("C")},
                      [&] {
                          throw db::DatabaseError(db::DatabaseError::Code::NotADatabase,
                                                  QStringLiteral("database disk image is malformed"), {}, file);
                      }),
                 db::DatabaseError);
    // The transfer refuses the file for the rest of the run, without opening it again.
    transfer::TransferStep later(m_paths, progress(), m_tally);
    EXPECT_THROW(later.central(QStringLiteral("Liste.mdb")), db::DatabaseError);
    // Read as another program would: nothing of the batch reached it.
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM Alinan", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close(raw);
    EXPECT_EQ(stillNew(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(m_tally.rowsLeft(), 3);
    EXPECT_TRUE(m_tally.message().contains(QStringLiteral("Liste.mdb"))) << m_tally.message().toStdString();
}

// The rows before the failing one are kept; it and every row after it stay, counted; a row the check refuses is
// skipped alone and the walk goes on; the bar shows every position reached.
TEST_F(TransferStepTest, AWalkUntilFailureKeepsTheRowsBeforeAndLeavesTheRestToDo)
{
    const int kept = send(
        [](transfer::TransferStep &step, const transfer::WrittenFiles &written, db::Recordset &rows,
           db::Recordset *added, const std::function<void()> &unit) {
            return step.walkUntilFailure(written, {added}, unit, [&] {
                if (rows.value(QStringLiteral("Kod")).toString() == QLatin1String("B"))
                    throw transfer::MalformedRow(QStringLiteral("Kodsuz Satır"));
            });
        },
        {QStringLiteral("D")});

    EXPECT_EQ(kept, 2);
    EXPECT_EQ(central(), QStringList({"A", "C"}));
    EXPECT_EQ(stillNew(), QStringList({"B", "D", "E"}));
    EXPECT_EQ(m_tally.rowsLeft(), 3);
    EXPECT_EQ(m_tally.firstCause(), QStringLiteral("Kodsuz Satır"));
    EXPECT_FALSE(m_addedLeftOpen);
    EXPECT_EQ(m_range, std::make_pair(0, 6));
    EXPECT_EQ(m_values, std::vector<int>({1, 2, 3, 4}));
}

// A long walk's appender forgets the rows it appended (kept, they would grow with the walk), and every row still
// arrives once: the last one fails after the appender forgot the rows before it, and only its own append goes.
TEST_F(TransferStepTest, ALongWalksAppenderForgetsWhatItAppendedAndEveryRowArrivesOnce)
{
    makeFile(transfer::transferPath(transfer::PathKind::LocalFile, m_paths, QStringLiteral("Uzun.mdb")),
             "CREATE TABLE Satirlar (Kod TEXT, Yeni INTEGER);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
             "INSERT INTO Satirlar SELECT 'R' || i, 1 FROM n;");
    makeFile(transfer::transferPath(transfer::PathKind::CompanyFile, m_paths, QStringLiteral("Uzun.mdb")),
             "CREATE TABLE Alinan (Kod TEXT);");
    transfer::TransferStep step(m_paths, {}, m_tally);
    db::Database tablet = step.tablet(QStringLiteral("Uzun.mdb"));
    db::Database central = step.central(QStringLiteral("Uzun.mdb"));
    db::Recordset &rows = step.select(tablet, QStringLiteral("Select * From Satirlar Where Yeni=1"));
    auto added = transfer::appender(central, QStringLiteral("Alinan"));
    const int kept = step.walk({central, tablet}, {added.get()}, unitFor(rows, *added, {QStringLiteral("R6000")}));

    EXPECT_EQ(kept, 5999);
    EXPECT_LT(added->RecordCount(), 5999);
    const auto count = [](db::Database &file, const QString &select) {
        return file.OpenRecordset(select)->value(0).toInt();
    };
    EXPECT_EQ(count(central, QStringLiteral("Select Count(*) From Alinan")), 5999);
    EXPECT_EQ(count(central, QStringLiteral("Select Count(*) From (Select Distinct Kod From Alinan)")), 5999);
    EXPECT_EQ(count(central, QStringLiteral("Select Count(*) From Alinan Where Kod='R6000'")), 0);
    EXPECT_EQ(count(tablet, QStringLiteral("Select Count(*) From Satirlar Where Yeni=1")), 1);
}

// An upload sends a row only as the tablet's file holds it now and under the record of the upload in flight, which
// is what the sales program takes for rows the far side may hold: a row marked or deleted since the select is
// passed over, and so is one posted after the record under the rowid of a listed row deleted before it. None of
// them counts as failed, and the last one stays for the next upload.
TEST_F(TransferStepTest, AnUploadSendsOnlyRowsThatStillMeetItsSelectUnderItsRecord)
{
    const QString own = transfer::transferPath(transfer::PathKind::LocalFile, m_paths, QStringLiteral("Liste.mdb"));
    transfer::TransferProgress posting = progress();
    // Once the upload has recorded itself, before its first row.
    posting.range = [&](int, int) {
        db::Database(own).Execute(QStringLiteral("INSERT INTO Satirlar (Kod, Yeni) VALUES ('F', 1)"));
    };
    transfer::TransferStep step(m_paths, posting, m_tally);
    db::Database tablet = step.tablet(QStringLiteral("Liste.mdb"));
    db::Database far = step.central(QStringLiteral("Liste.mdb"));
    db::Recordset &rows = step.select(tablet, QStringLiteral("Select * From Satirlar Where Yeni=1"));
    step.sentKeys(QStringLiteral("Deneme"), far, tablet, transfer::Terminal(QStringLiteral("1")),
                  transfer::RowKind::JournalLines);
    auto added = transfer::appender(far, QStringLiteral("Alinan"));
    // Between the select and the walk: B marked, C deleted, and E and X, the highest rows, deleted.
    db::Database(own).Execute(QStringLiteral("UPDATE Satirlar SET Yeni=0 WHERE Kod='B'"));
    db::Database(own).Execute(QStringLiteral("DELETE FROM Satirlar WHERE Kod IN ('C', 'E', 'X')"));

    const int kept = step.walk({far, tablet}, {added.get()}, unitFor(rows, *added, {}));

    EXPECT_EQ(kept, 2);
    EXPECT_EQ(central(), QStringList({"A", "D"}));
    EXPECT_EQ(stillNew(), QStringList({"F"}));
    EXPECT_EQ(m_tally.rowsLeft(), 0) << m_tally.message().toStdString();
}

// A file the step can do without is none when missing or not a database; one it needs stops the step.
// Only a missing file is none: a damaged one throws as the file itself would, since a step that went on without it
// would drop whatever that file guards.
TEST_F(TransferStepTest, AnOptionalFileIsNoneOnlyWhenMissing)
{
    QFile damaged(transfer::transferPath(transfer::PathKind::CompanyFile, m_paths, QStringLiteral("Bozuk.mdb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();

    transfer::TransferStep step(m_paths, {}, m_tally);
    EXPECT_FALSE(step.centralIfThere(QStringLiteral("Yok.mdb")).has_value());
    EXPECT_ANY_THROW(step.central(QStringLiteral("Yok.mdb")));
    EXPECT_ANY_THROW(step.centralIfThere(QStringLiteral("Bozuk.mdb")));
    EXPECT_TRUE(step.centralIfThere(QStringLiteral("Liste.mdb")).has_value());
}

} // namespace
