#include "platform/db/CacheWarmer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>

namespace {

class CacheWarmerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE Datam (x INTEGER);"
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                               "INSERT INTO Datam SELECT i FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // Writes to the file with no wait for a lock: a reader still holding the file makes it fail at once.
    int writeAtOnce() const
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &db);
        const int rc = sqlite3_exec(db, "INSERT INTO Datam VALUES (0)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }

    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("Tablet.mdb");
};

TEST_F(CacheWarmerTest, ReadsAndLetsTheFileGo)
{
    {
        const db::CacheWarmer warmer(file, "SELECT count(*) FROM Datam");
    }
    EXPECT_EQ(writeAtOnce(), SQLITE_OK);
}

// The start must not wait for reads it no longer needs: going away ends a read however long it would run, and
// leaves no lock behind.
TEST_F(CacheWarmerTest, GoingAwayStopsALongRead)
{
    const auto started = std::chrono::steady_clock::now();
    {
        const db::CacheWarmer warmer(file, "SELECT a.x FROM Datam a, Datam b, Datam c");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(writeAtOnce(), SQLITE_OK);
}

// A file that is not there (or a select that fails) is left to the reads the warmer stands in for: nothing is
// created and nothing thrown.
TEST_F(CacheWarmerTest, AMissingFileIsNeitherMadeNorAnError)
{
    const QString missing = QDir(dir.path()).filePath("Yok.mdb");
    {
        const db::CacheWarmer absent(missing, "SELECT count(*) FROM Datam");
        const db::CacheWarmer wrong(file, "SELECT count(*) FROM Yok");
    }
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
