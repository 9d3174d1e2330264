#include "transfer/walk/Handoff.h"

#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/FailureTally.h"
#include "transfer/walk/TransferStep.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

// The records two handoffs keep between the same two files: an upload of the tablet's journal into the shared
// journal and a download of the shared journal's rows onto the tablet.

namespace {

const QString kUnit = QStringLiteral("\x1f");

void run(const QString &path, const QByteArray &sql, const QByteArray &blob = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &raw);
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, sql.constData(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    if (!blob.isEmpty())
        sqlite3_bind_blob(statement, 1, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(raw);
    sqlite3_finalize(statement);
    sqlite3_close(raw);
}

int count(const QString &path, const char *table)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(raw, (QByteArray("SELECT count(*) FROM ") + table).constData(), -1, &statement, nullptr)
            == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return rows;
}

class HandoffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &path : {tablet(), shared()})
            run(path, "CREATE TABLE Datam (DigerId TEXT, Yeni INTEGER)");
    }
    QString tablet() const
    {
        return transfer::transferPath(transfer::PathKind::LocalFile, m_paths, QStringLiteral("Tablet.mdb"));
    }
    QString shared() const
    {
        return transfer::transferPath(transfer::PathKind::ExchangeFile, m_paths, QStringLiteral("Tablet.mdb"));
    }

    QTemporaryDir m_dir;
    transfer::TransferPaths m_paths = TransferFixture::pathsUnder(m_dir.path());
    transfer::FailureTally m_tally;
};

// An earlier version named both handoffs' batch records alike ("Datam␟Tablet.mdb␟<batch>"). A download applied a
// row and was killed before its records went; an upload's batch was left the same way. Whichever settles first
// takes only its own batch for done: the download's row is not applied a second time, and both settle to nothing.
TEST_F(HandoffTest, ABatchRecordOfAnEarlierVersionIsSettledByItsOwnHandoffOnly)
{
    transfer::RowValues row;
    row.set(QStringLiteral("DigerId"), QStringLiteral("R1"));
    run(shared(), "CREATE TABLE vr_claimed (Terminal TEXT, Parti TEXT, Tur TEXT, Satir BLOB)");
    run(shared(), "INSERT INTO vr_claimed VALUES ('1', 'b1', 'Datam', ?)", row.toBytes());
    run(shared(), "CREATE TABLE vr_received (Anahtar TEXT PRIMARY KEY)");
    run(shared(), ("INSERT INTO vr_received VALUES ('1" + kUnit + "b2" + kUnit + "Datam" + kUnit + "L1" + kUnit + "7')")
                      .toUtf8());
    run(tablet(), "CREATE TABLE vr_received (Anahtar TEXT PRIMARY KEY)");
    for (const char *batch : {"b1", "b2"})
        run(tablet(), ("INSERT INTO vr_received VALUES ('Datam" + kUnit + "Tablet.mdb" + kUnit
                       + QString::fromLatin1(batch) + "')")
                          .toUtf8());

    int applied = 0;
    {
        transfer::TransferStep step(m_paths, {}, m_tally);
        db::Database near = step.tablet(QStringLiteral("Tablet.mdb"));
        db::Database far = step.shared(QStringLiteral("Tablet.mdb"));
        step.sentKeys(QStringLiteral("JournalUpload"), far, near, transfer::Terminal(QStringLiteral("1")),
                      transfer::RowKind::JournalLines)
            .settle();
    }
    {
        transfer::TransferStep step(m_paths, {}, m_tally);
        db::Database near = step.tablet(QStringLiteral("Tablet.mdb"));
        db::Database far = step.shared(QStringLiteral("Tablet.mdb"));
        step.claims(QStringLiteral("JournalDownload"), far, near, transfer::Terminal(QStringLiteral("1")),
                    transfer::RowKind::JournalLines, [&](const transfer::RowValues &) { ++applied; })
            .settle();
    }

    EXPECT_EQ(applied, 0);
    EXPECT_EQ(count(shared(), "vr_claimed"), 0);
    EXPECT_EQ(count(shared(), "vr_received"), 0);
    EXPECT_EQ(count(tablet(), "vr_received"), 0);
}

} // namespace
