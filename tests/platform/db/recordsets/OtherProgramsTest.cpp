#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/SelfProcess.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

// Another program (the transfer program, another terminal on the share, a tool) writes the same files between the
// reads and writes of this one: no update may be lost, no row may be taken for another.

using db::DatabaseError;
using db::Transaction;

namespace {

class OtherPrograms : public ::testing::Test
{
protected:
    DbTestFolder data;
    QString cari = data.createCari({"C1|Ahmet|100", "C2|Ayşe|0", "C3|Mehmet|0"});
    db::Database database{cari};

    void SetUp() override { database.connection()->setExternalCheckInterval(60 * 60 * 1000); }
    static double bakiye(const QString &file, const QString &code)
    {
        return DbTestFolder::scalar(file, "SELECT Bakiye FROM CariKartlar WHERE CariKod='" + code + "'").toDouble();
    }
};

TEST_F(OtherPrograms, AnEditInsideAWriteTransactionStartsFromTheCommittedRow)
{
    auto cards = database.OpenRecordset("CariKartlar");
    ASSERT_EQ(cards->value("Bakiye").toDouble(), 100.0); // read, and cached
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye = 110 WHERE CariKod='C1'");
    {
        Transaction posting(database, Transaction::Mode::Immediate);
        ASSERT_TRUE(cards->FindFirst("CariKod='C1'"));
        EXPECT_EQ(cards->value("Bakiye").toDouble(), 110.0); // every read inside is current
        cards->Edit();
        cards->setValue("Bakiye", cards->value("Bakiye").toDouble() + 5);
        cards->Update();
        posting.commit();
    }
    EXPECT_EQ(bakiye(cari, "C1"), 115.0);
}

TEST_F(OtherPrograms, AChangeBetweenEditAndUpdateIsAConflictNotAnOverwrite)
{
    auto cards = database.OpenRecordset("CariKartlar");
    cards->Edit();
    cards->setValue("Bakiye", 105.0);
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye = 110 WHERE CariKod='C1'");
    try {
        cards->Update();
        FAIL() << "the other program's change was overwritten";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::WriteConflict);
    }
    EXPECT_EQ(bakiye(cari, "C1"), 110.0);
    // Edit again: it starts from the row as it is now.
    cards->Edit();
    EXPECT_EQ(cards->value("Bakiye").toDouble(), 110.0);
    cards->setValue("Bakiye", 111.0);
    cards->Update();
    EXPECT_EQ(bakiye(cari, "C1"), 111.0);
}

// An edit under the write lock starts from the row as the file holds it, whatever the list read of it before: a
// row read under an earlier transaction's lock and changed by another program since, or read under this lock and
// changed since through this connection, or read inside a part of the transaction that was undone.
TEST_F(OtherPrograms, AnEditUnderTheWriteLockStartsFromTheRowAsTheFileHoldsIt)
{
    const QString select = QStringLiteral("Select * From CariKartlar Where CariKod='C1'");
    const auto setBakiye = [&](double value) {
        auto other = database.OpenRecordset(select);
        other->Edit();
        other->setValue("Bakiye", value);
        other->Update();
    };
    const auto editedFrom = [](db::Recordset &cards) {
        cards.Edit();
        const double bakiye = cards.value("Bakiye").toDouble();
        cards.CancelUpdate();
        return bakiye;
    };
    std::unique_ptr<db::Recordset> cards;
    {
        Transaction earlier(database, Transaction::Mode::Immediate);
        cards = database.OpenRecordset(select);
        EXPECT_EQ(editedFrom(*cards), 100.0);
        earlier.commit();
    }
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye = 110 WHERE CariKod='C1'");
    {
        Transaction batch(database, Transaction::Mode::Immediate);
        EXPECT_EQ(editedFrom(*cards), 110.0) << "another program's commit before this lock";

        cards = database.OpenRecordset(select);
        setBakiye(120.0);
        EXPECT_EQ(editedFrom(*cards), 120.0) << "written through this connection under this lock";

        {
            Transaction undone(database);
            setBakiye(130.0);
            cards = database.OpenRecordset(select);
            ASSERT_EQ(cards->value("Bakiye").toDouble(), 130.0);
        }
        EXPECT_EQ(editedFrom(*cards), 120.0) << "read inside a part of the transaction that was undone";
        batch.commit();
    }
}

// A field assigned twice is compared with what Edit read, not with its first assignment: written where the row still
// holds what Edit read, a conflict where another program wrote the first assignment's value meanwhile.
TEST_F(OtherPrograms, AFieldAssignedTwiceIsComparedWithWhatEditRead)
{
    auto cards = database.OpenRecordset("CariKartlar");
    cards->Edit();
    cards->setValue("Bakiye", 105.0);
    cards->setValue("Bakiye", 106.0);
    cards->Update();
    EXPECT_EQ(bakiye(cari, "C1"), 106.0);

    cards->Edit();
    cards->setValue("Bakiye", 120.0);
    cards->setValue("Bakiye", 121.0);
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye = 120 WHERE CariKod='C1'");
    try {
        cards->Update();
        FAIL() << "the other program's change was overwritten";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::WriteConflict);
    }
    EXPECT_EQ(bakiye(cari, "C1"), 120.0);
}

// An Update under the write lock leaves out the comparison with what Edit read only when Edit itself read under that
// same lock: an edit begun before the lock, or under an earlier transaction's, is still checked.
TEST_F(OtherPrograms, AnEditReadBeforeTheWriteLockIsStillCheckedUnderIt)
{
    auto cards = database.OpenRecordset("CariKartlar");
    for (const char *readUnder : {"no transaction", "an earlier write transaction"}) {
        SCOPED_TRACE(readUnder);
        std::optional<Transaction> earlier;
        if (QByteArray(readUnder) != "no transaction")
            earlier.emplace(database, Transaction::Mode::Immediate);
        cards->Edit();
        cards->setValue("Bakiye", 105.0);
        if (earlier)
            earlier->commit();
        DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye = Bakiye + 10 WHERE CariKod='C1'");
        const double changed = bakiye(cari, "C1");
        Transaction batch(database, Transaction::Mode::Immediate);
        try {
            cards->Update();
            FAIL() << "the other program's change was overwritten";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.code(), DatabaseError::Code::WriteConflict);
        }
        batch.commit();
        EXPECT_EQ(bakiye(cari, "C1"), changed);
    }
    // Read and written under one write lock: written.
    Transaction batch(database, Transaction::Mode::Immediate);
    cards->Edit();
    cards->setValue("Bakiye", 7.0);
    cards->Update();
    batch.commit();
    EXPECT_EQ(bakiye(cari, "C1"), 7.0);
}

TEST_F(OtherPrograms, ARowidGivenToAnotherProgramsNewRowReadsAsDeleted)
{
    auto cards = database.OpenRecordset("Select * From CariKartlar Order By CariKod");
    cards->MoveLast();
    ASSERT_EQ(cards->value("CariKod"), QVariant("C3"));
    // The other program deletes the last card and adds one: SQLite hands it the freed rowid.
    DbTestFolder::exec(cari, "DELETE FROM CariKartlar WHERE CariKod='C3';"
                             "INSERT INTO CariKartlar (CariKod, Unvan, Bakiye) VALUES ('X9', 'Başkası', 7)");
    ASSERT_EQ(DbTestFolder::scalar(cari, "SELECT rowid FROM CariKartlar WHERE CariKod='X9'"), QVariant(qlonglong(3)));
    database.connection()->setExternalCheckInterval(0);

    EXPECT_FALSE(cards->valueAt(2, 0).isValid()) << "the list shows the other program's row in the old one's place";
    EXPECT_THROW(cards->value("CariKod"), DatabaseError);
    EXPECT_THROW(cards->Edit(), DatabaseError);
    EXPECT_THROW(cards->Delete(), DatabaseError);
    EXPECT_EQ(bakiye(cari, "X9"), 7.0);
    // Rows below the cut are what they were, and another program's edit of them is read.
    DbTestFolder::exec(cari, "UPDATE CariKartlar SET Unvan='Ayşe Nur' WHERE CariKod='C2'");
    EXPECT_EQ(cards->valueAt(1, 1), QVariant("Ayşe Nur"));
    cards->Requery();
    EXPECT_EQ(cards->RecordCount(), 3);
    cards->MoveLast();
    EXPECT_EQ(cards->value("CariKod"), QVariant("X9"));
}

TEST_F(OtherPrograms, ABusyFileIsAnErrorAfterTheTimeoutWithNothingHalfWritten)
{
    const auto other = std::make_shared<db::Connection>(data.folder());
    other->attach(cari);
    Transaction holding(*other, Transaction::Mode::Immediate);
    database.connection()->setBusyTimeout(100);
    try {
        Transaction posting(database, Transaction::Mode::Immediate);
        FAIL() << "two writers at once";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::Busy);
    }
    EXPECT_EQ(bakiye(cari, "C1"), 100.0);
}

TEST_F(OtherPrograms, AFileOpenedInsideATransactionIsAnErrorThatSaysSo)
{
    const QString stok = data.createStok();
    Transaction posting(database);
    try {
        db::Database late(stok);
        FAIL() << "attached inside a transaction";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::Transaction);
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("before the transaction"), -1) << e.what();
    }
}

// Two programs post to one card, each many times, keeping one recordset open as the windows do.
TEST_F(OtherPrograms, TwoProgramsPostingToOneCardLoseNoIncrement)
{
    constexpr int kPostings = 300;
    for (const char *mode : {"immediate", "deferred"}) {
        DbTestFolder::exec(cari, "UPDATE CariKartlar SET Bakiye = 0 WHERE CariKod='C1'");
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < 2; ++i)
            children.push_back(startSelf("PostingChild.Run", {{"VELMARIS_POSTING_FILE", cari},
                                                              {"VELMARIS_POSTING_MODE", mode},
                                                              {"VELMARIS_POSTING_COUNT", QString::number(kPostings)}}));
        int posted = 0;
        for (auto &child : children) {
            ASSERT_TRUE(child->waitForFinished(120000));
            const QString output = QString::fromUtf8(child->readAllStandardOutput());
            ASSERT_EQ(child->exitCode(), 0) << mode << "\n"
                                            << output.toStdString() << child->readAllStandardError().toStdString();
            const QRegularExpressionMatch report = QRegularExpression("posted (\\d+)").match(output);
            ASSERT_TRUE(report.hasMatch());
            posted += report.captured(1).toInt();
        }
        // Every posting that reported success is in the card, and none twice.
        EXPECT_EQ(bakiye(cari, "C1"), double(posted)) << mode;
        if (QByteArray(mode) == "immediate")
            EXPECT_EQ(posted, 2 * kPostings);
        else
            EXPECT_GT(posted, 0);
    }
}

TEST(PostingChild, Run)
{
    const QString file = qEnvironmentVariable("VELMARIS_POSTING_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as a child of the posting race";
    const bool immediate = qEnvironmentVariable("VELMARIS_POSTING_MODE") == "immediate";
    const int count = qEnvironmentVariableIntValue("VELMARIS_POSTING_COUNT");
    db::Database database(file);
    auto cards = database.OpenRecordset("CariKartlar");
    int posted = 0;
    for (int i = 0; i < count; ++i) {
        try {
            Transaction posting(database, immediate ? Transaction::Mode::Immediate : Transaction::Mode::Deferred);
            cards->FindFirst("CariKod='C1'");
            cards->Edit();
            cards->setValue("Bakiye", cards->value("Bakiye").toDouble() + 1);
            cards->Update();
            posting.commit();
            ++posted;
        } catch (const DatabaseError &e) {
            // A deferred posting that meets the other's write lock fails as a whole; the user would try again.
            if (e.code() != DatabaseError::Code::Busy && e.code() != DatabaseError::Code::WriteConflict)
                throw;
        }
    }
    printf("posted %d\n", posted);
    fflush(stdout);
}

// Code walks a data control's recordset while a handler refreshes the control; a transaction outlives the files
// it was begun on. Neither may touch freed memory (the sanitizer build checks).
TEST_F(OtherPrograms, AWalkGoesOnWhenAHandlerRefreshesTheControl)
{
    db::DataControl control;
    control.setDatabaseName(cari);
    control.setRecordSource("CariKartlar");
    control.Refresh();
    int refreshes = 0;
    QObject::connect(&control, &db::DataControl::reposition, [&] {
        if (refreshes < 5) {
            ++refreshes;
            control.Refresh();
        }
    });
    QStringList seen;
    const std::shared_ptr<db::Recordset> walk = control.Recordset();
    while (!walk->Eof()) {
        seen << walk->value("CariKod").toString();
        walk->MoveNext();
    }
    EXPECT_EQ(seen, QStringList({"C1", "C2", "C3"}));
    EXPECT_GT(refreshes, 0);
    control.Recordset()->MoveLast(); // a temporary pointer keeps the recordset alive through its own signal
    EXPECT_TRUE(control.hasRecordset());
}

TEST_F(OtherPrograms, ATransactionOutlivingItsDatabasesStillRollsBack)
{
    const QString stok = data.createStok();
    std::optional<Transaction> posting;
    {
        db::Database files(stok);
        database.Close();
        posting.emplace(files);
        files.Execute("Insert Into StokKartlar (StokKod) Values ('S1')");
    }
    posting.reset();
    EXPECT_EQ(DbTestFolder::scalar(stok, "SELECT count(*) FROM StokKartlar"), QVariant(qlonglong(0)));
}

} // namespace
