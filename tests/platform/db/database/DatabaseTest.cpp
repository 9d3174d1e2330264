/*
 * Opens, shares, detaches and closes test files through db::Database and checks the error codes of
 * the calls that must fail. A Database resolves its name to a file and attaches that file under an
 * alias to a connection shared by the users of its folder. The connection lives while a Database
 * or a recordset holds it, so the scopes in these tests matter as much as the calls. Detaching a
 * file or closing the folder cuts off recordsets that are still open.
 */
#include "platform/db/database/Database.h"

#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/ConnectionRegistry.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/recordsets/Recordset.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using db::DatabaseError;

namespace {

// Returns the code of the DatabaseError the action throws. Without one it records a failure, so
// the Sql returned then cannot let a test that expects Sql pass. An exception of another type goes
// on to the test.
DatabaseError::Code errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DatabaseError &e) {
        return e.code();
    }
    ADD_FAILURE() << "no DatabaseError";
    return DatabaseError::Code::Sql;
}

// The three objects are alive at once, so equal aliases and a single entry in aliases() mean that
// the file was attached once for all of them.
TEST(Database, WindowsNamesInAnyLetterCaseOpenTheSameFile)
{
    DbTestFolder data;
    data.createCari({"C1|Ahmet|10"});
    const db::Database exact(data.path("Cari.mdb"));
    const db::Database windows("C:\\TabletData\\Cari.Mdb");
    const db::Database shouting("c:\\TABLETDATA\\CARI.MDB");
    EXPECT_EQ(windows.path(), exact.path());
    EXPECT_EQ(shouting.path(), exact.path());
    EXPECT_EQ(windows.connection(), exact.connection());
    EXPECT_EQ(shouting.alias(), exact.alias());
    EXPECT_EQ(exact.connection()->aliases().size(), 1);
}

// A Windows name is the file it names on this machine now: the same name under another home is the other home's.
TEST(Database, AWindowsNameOpenedBeforeFollowsTheFolderItStandsFor)
{
    // first stays in place while second is made, so the old Cari.mdb still exists and the Windows
    // name must be resolved anew, not taken from the earlier lookup.
    DbTestFolder first;
    first.createCari({"C1|Ahmet|10"});
    const QString before = db::Database("C:\\TabletData\\Cari.mdb").path();
    EXPECT_EQ(before, db::Database(first.path("Cari.mdb")).path());
    DbTestFolder second;
    second.createCari({"C2|Mehmet|20"});
    EXPECT_EQ(db::Database("C:\\TabletData\\Cari.mdb").path(), db::Database(second.path("Cari.mdb")).path());
    EXPECT_NE(db::Database("C:\\TabletData\\Cari.mdb").path(), before);
}

TEST(Database, EveryFileRunsWithARollbackJournalFullSyncAndABusyTimeout)
{
    DbTestFolder data;
    const QString file = data.createCari();
    // A file another tool left in WAL mode is put back: WAL does not work on the network share.
    DbTestFolder::exec(file, "PRAGMA journal_mode=WAL");
    const db::Database database(file);
    const auto connection = database.connection();
    auto pragma = [&](const QString &text) {
        db::Statement statement = connection->prepare("PRAGMA " + text, false);
        EXPECT_TRUE(statement.next());
        return statement.value(0);
    };
    // In SQLite the journal mode and synchronous belong to one attached file, hence the alias in
    // front; the busy timeout belongs to the connection.
    EXPECT_EQ(pragma(database.alias() + ".journal_mode").toString(), "delete");
    EXPECT_EQ(pragma(database.alias() + ".synchronous").toLongLong(), 2); // FULL
    EXPECT_GT(pragma("busy_timeout").toLongLong(), 0);
    // Read from outside as well, since WAL mode is recorded in the file itself.
    EXPECT_EQ(DbTestFolder::scalar(file, "PRAGMA journal_mode"), QVariant("delete"));
}

TEST(Database, OpeningWhatIsNotADatabaseFailsAndCreatesNothing)
{
    DbTestFolder data;
    EXPECT_EQ(errorOf([] { db::Database("C:\\TabletData\\Yok.mdb"); }), DatabaseError::Code::FileNotFound);
    // SQLite by default creates a missing file when it opens one, so the error code alone would
    // not be enough.
    EXPECT_FALSE(QFileInfo::exists(data.path("Yok.mdb")));
    EXPECT_EQ(errorOf([] { db::Database("C:\\Yok\\Cari.mdb"); }), DatabaseError::Code::FileNotFound);

    QFile text(data.path("Bozuk.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(errorOf([&] { db::Database(data.path("Bozuk.mdb")); }), DatabaseError::Code::NotADatabase);
}

TEST(Database, AFolderConnectionRefusesMoreFilesThanTheEngineCanAttach)
{
    DbTestFolder data;
    std::vector<db::Database> open;
    // The probe's Database is a temporary, so its connection is gone before the loop and takes up
    // no place. F0 to F(limit - 1) then fit, held open by the vector, and the file numbered limit
    // is refused.
    const int limit =
        db::Database(data.create("Probe.mdb", "CREATE TABLE T (A TEXT);")).connection()->maxAttachedFiles();
    for (int i = 0; i <= limit; ++i) {
        const QString file = data.create(QStringLiteral("F%1.mdb").arg(i), "CREATE TABLE T (A TEXT);");
        if (i < limit) {
            open.emplace_back(file);
        } else {
            try {
                db::Database extra(file);
                FAIL() << "attached beyond the limit";
            } catch (const DatabaseError &e) {
                EXPECT_EQ(e.code(), DatabaseError::Code::TooManyFiles);
                EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("F%1.mdb").arg(i)), -1);
            }
        }
    }
}

TEST(Database, ExecuteBindsParametersAndCountsChangedRows)
{
    DbTestFolder data;
    db::Database cari(data.createCari({"C1|A|10", "C2|B|20", "C3|C|30"}));
    // The limit 15 selects C2 and C3. True is stored as -1 in HesKullan, so the sum over the two
    // rows is -2.
    EXPECT_EQ(cari.Execute("Update CariKartlar Set Bakiye = ?, HesKullan = ? Where Bakiye > ?", {5.0, true, 15}), 2);
    EXPECT_EQ(DbTestFolder::scalar(cari.path(), "SELECT sum(HesKullan) FROM CariKartlar"), QVariant(qlonglong(-2)));
    EXPECT_EQ(cari.Execute("Delete * From CariKartlar Where CariKod = ?", {"C' Or 1=1 --"}), 0);
    EXPECT_EQ(errorOf([&] { cari.Execute("Update CariKartlar Set Bakiye = ?", {}); }), DatabaseError::Code::Sql);
    EXPECT_EQ(errorOf([&] { cari.Execute("Update Yok Set A = 1"); }), DatabaseError::Code::Sql);
}

TEST(Database, ADetachedFileIsAttachedAgainOnItsNextUse)
{
    DbTestFolder data;
    db::Database cari(data.createCari({"C1|Ahmet|10"}));
    auto rs = cari.OpenRecordset("CariKartlar");
    cari.connection()->detach(cari.alias());

    // The transfer program replaces the file while it is detached.
    QFile::remove(cari.path());
    DbTestFolder::exec(cari.path(), "CREATE TABLE CariKartlar (CariKod TEXT, Unvan TEXT);"
                                    "INSERT INTO CariKartlar VALUES ('Y1', 'Yeni'), ('Y2', 'Yeni 2');");
    // The recordset from before the detach must not read on in the replaced file, while the same
    // Database object attaches it again and finds its two rows.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), DatabaseError::Code::Closed);
    EXPECT_EQ(cari.OpenRecordset("CariKartlar")->RecordCount(), 2);
}

TEST(Database, TheFolderConnectionLivesAsLongAsItsUsersOrUntilClosed)
{
    DbTestFolder data;
    const QString file = data.createCari({"C1|Ahmet|10"});
    {
        db::Database cari(file);
        auto rs = cari.OpenRecordset("CariKartlar");
        cari.Close();
        EXPECT_NE(db::ConnectionRegistry::find(data.folder()), nullptr); // the recordset still holds it
        EXPECT_EQ(rs->value(0), QVariant("C1"));
    }
    EXPECT_EQ(db::ConnectionRegistry::find(data.folder()), nullptr);

    db::Database cari(file);
    auto rs = cari.OpenRecordset("CariKartlar");
    // closeFolder ends the connection even though cari and rs still hold it. Both then answer
    // Closed, and a new Database opens the folder afresh with its row still there.
    db::ConnectionRegistry::closeFolder(data.folder());
    EXPECT_EQ(errorOf([&] { cari.Execute("Delete * From CariKartlar"); }), DatabaseError::Code::Closed);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), DatabaseError::Code::Closed);
    EXPECT_EQ(db::Database(file).OpenRecordset("CariKartlar")->RecordCount(), 1);
}

} // namespace
