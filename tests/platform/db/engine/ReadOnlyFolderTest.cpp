#include "platform/db/DbTestFolder.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/CaseName.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

// A data folder whose commit file cannot be opened could not commit several files all-or-nothing: its files are
// opened read-only, every write is refused with a reason, and nothing is written.

namespace {

using db::DatabaseError;

struct Unusable
{
    const char *name;
    void (*plant)(const QString &commitFile);
};

void PrintTo(const Unusable &c, std::ostream *out)
{
    *out << c.name;
}

class ReadOnlyFolder : public ::testing::TestWithParam<Unusable>
{
protected:
    DbTestFolder data;
    QString cari = data.create("Cari.mdb", "CREATE TABLE Posting (n INTEGER); INSERT INTO Posting VALUES (1);");
    QString stok = data.create("Stok.mdb", "CREATE TABLE Posting (n INTEGER); INSERT INTO Posting VALUES (1);");
    QString commitFile = data.path(QLatin1String(db::Connection::kMainFileName));
};

const Unusable kUnusable[] = {
    {"AFolderInItsPlace", [](const QString &file) { QDir().mkpath(file); }},
    {"NotADatabase",
     [](const QString &file) {
         QFile text(file);
         text.open(QIODevice::WriteOnly);
         text.write(QByteArray("these bytes are no database; the commit file must be empty or one\n").repeated(20));
     }},
};

TEST_P(ReadOnlyFolder, OpensReadOnlyAndRefusesEveryWrite)
{
    GetParam().plant(commitFile);
    db::Database first(cari);
    db::Database second(stok);
    const auto connection = first.connection();
    EXPECT_FALSE(connection->readOnlyReason().isEmpty());
    EXPECT_TRUE(connection->readOnlyReason().contains(QLatin1String(db::Connection::kMainFileName)))
        << connection->readOnlyReason().toStdString();

    // Reading goes on as ever.
    EXPECT_EQ(first.OpenRecordset("Select Count(*) From Posting")->value(0).toInt(), 1);

    // A posting over both files fails at its first write, saying why; neither file changes.
    try {
        db::Transaction posting(first);
        first.Execute("Insert Into Posting (n) Values (2)");
        second.Execute("Insert Into Posting (n) Values (2)");
        posting.commit();
        ADD_FAILURE() << "the write went through";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::ReadOnly);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("read-only"))) << e.what();
    }
    try {
        second.Execute("Update Posting Set n = 5");
        ADD_FAILURE() << "the write went through";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.code(), DatabaseError::Code::ReadOnly);
    }
    first.Close();
    second.Close();
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT group_concat(n) FROM Posting").toString(), "1");
    EXPECT_EQ(DbTestFolder::scalar(stok, "SELECT group_concat(n) FROM Posting").toString(), "1");
    // Not even the layer's own bookkeeping went into the files.
    EXPECT_EQ(DbTestFolder::scalar(cari, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'vr_cut_log%'").toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(CommitFile, ReadOnlyFolder, ::testing::ValuesIn(kUnusable), support::CaseNamed());

// A commit file the process may only read still carries commits over several files: the engine writes the
// super-journal beside it, never into it.
TEST(CommitFileReadOnly, StillCommitsSeveralFilesTogether)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes any file";
    DbTestFolder data;
    const QString cari = data.create("Cari.mdb", "CREATE TABLE Posting (n INTEGER);");
    const QString stok = data.create("Stok.mdb", "CREATE TABLE Posting (n INTEGER);");
    const QString commitFile = data.path(QLatin1String(db::Connection::kMainFileName));
    QFile empty(commitFile);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QFile::setPermissions(commitFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    db::Database first(cari);
    db::Database second(stok);
    EXPECT_TRUE(first.connection()->readOnlyReason().isEmpty()) << first.connection()->readOnlyReason().toStdString();
    db::Transaction posting(first);
    first.Execute("Insert Into Posting (n) Values (1)");
    second.Execute("Insert Into Posting (n) Values (1)");
    posting.commit();
    EXPECT_EQ(DbTestFolder::scalar(stok, "SELECT count(*) FROM Posting").toInt(), 1);
}

} // namespace
