// The collation and functions built as a SQLite loadable extension: a program with SQLite alone (the sqlite3 shell,
// the central side) loads it to read and write the data files, and must then compare, find and sort as the
// programs' own data layer does.
#include "platform/db/DbTestFolder.h"
#include "platform/db/database/Database.h"
#include "platform/db/jet/JetTranslator.h"
#include "platform/db/recordsets/Recordset.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

// Lets unique_ptr close the connection. sqlite3_close refuses while statements are open, which is
// why the helpers below finalize theirs before returning.
struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

// Opens the file with SQLite alone, so the connection knows nothing of the JET collation until the
// extension is loaded into it. The handle is wrapped even after a failed open, because SQLite
// usually returns one that still has to be closed.
Handle openPlain(const QString &file)
{
    sqlite3 *raw = nullptr;
    EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    return Handle(raw);
}

// An error message, or "" when the statements ran.
std::string run(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The text is copied before SQLite's buffer is freed. A failure without a message still
    // returns a word, since an empty string means success to the callers.
    const std::string message = rc == SQLITE_OK ? std::string() : std::string(error ? error : "error");
    sqlite3_free(error);
    return message;
}

QString firstColumn(sqlite3 *db, const QString &sql)
{
    QStringList values;
    sqlite3_stmt *statement = nullptr;
    // If this fails, the statement stays null; stepping null returns an error code and not a row,
    // so the loop ends at once and the result is empty.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return values.join(QLatin1Char(','));
}

// The first three names differ only in case and in dotted or dotless i, so a search for one must
// find all three. The code k7 is in lower case to show that a search for K7 returns the stored
// spelling.
const char *const kCards =
    "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'Isparta Gıda'), ('K2', 'ıspartA gida'), "
    "('K3', 'İSPARTA GİDA'), ('K4', 'Çağlar Market'), ('K5', 'cuma pazarı'), ('K6', 'Dede Ticaret'), "
    "('k7', 'Ömer Usta'), ('K8', 'ocak başı')";

} // namespace

TEST(LoadableExtension, AToolWithItReadsAndWritesAsTheLayerDoes)
{
    DbTestFolder folder;
    const QString file = folder.path(QStringLiteral("Cari.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VR_BIN_DIR "/Cari.mdb"), file));
    // The copy takes over the permissions of its source, so writing is allowed explicitly before
    // any insert.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    {
        // Without it the cards cannot even be written: their text indexes are in its collation.
        const Handle plain = openPlain(file);
        // The insert is one statement and fails as a whole, leaving no card behind for the count
        // further down.
        EXPECT_NE(run(plain.get(), QString::fromUtf8(kCards)).find("no such collation sequence: JET"),
                  std::string::npos);
    }

    const Handle tool = openPlain(file);
    // SQLite keeps extension loading switched off until a connection asks for it.
    ASSERT_EQ(sqlite3_enable_load_extension(tool.get(), 1), SQLITE_OK);
    char *error = nullptr;
    ASSERT_EQ(sqlite3_load_extension(tool.get(), VR_JET_EXTENSION, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    ASSERT_EQ(run(tool.get(), QString::fromUtf8(kCards)), "");
    // Five cards come with the template and eight are inserted: 5 + 8 = 13.
    EXPECT_EQ(firstColumn(tool.get(), QStringLiteral("SELECT count(*) FROM CariKartlar")), QStringLiteral("13"));
    // Walks the indexes as well as the tables, so index entries written in the wrong order for the
    // collation would be reported here.
    EXPECT_EQ(firstColumn(tool.get(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    struct Case
    {
        const char *jet;
        const char *codes; // what both must answer
    };
    // The order of the codes is part of the answer. Below 'D' come cuma (K5) and then Çağlar (K4),
    // since Ç sorts between C and D; comparing bytes would put it after every unaccented letter.
    const Case cases[] = {
        {"Select * From CariKartlar Where Unvan='ISPARTA GIDA' Order By CariKod", "K1,K2,K3"},
        {"Select * From CariKartlar Where CariKod='K7'", "k7"},
        {"Select * From CariKartlar Where Unvan Like 'çağ*'", "K4"},
        {"Select * From CariKartlar Where LCase(Unvan) Like '?spart? g?da' Order By CariKod", "K1,K2,K3"},
        {"Select * From CariKartlar Where CariKod Like 'K*' And Unvan<'D' Order By Unvan", "K5,K4"},
        {"Select * From CariKartlar Where CariKod Like 'K*' And Unvan>'N' Order By Unvan Desc", "k7,K8"},
    };
    // SQLite calls the file a connection was opened on main, so the translated table names resolve
    // there.
    const db::JetTranslator plainTranslation(QStringLiteral("main"));
    db::Database layer(file);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jet);
        const QString jet = QString::fromUtf8(c.jet);
        EXPECT_EQ(firstColumn(tool.get(), plainTranslation.select(jet).sql).toStdString(), c.codes);
        QStringList codes;
        const std::unique_ptr<db::Recordset> rows = layer.OpenRecordset(jet);
        for (; !rows->Eof(); rows->MoveNext())
            codes << rows->value(QStringLiteral("CariKod")).toString();
        EXPECT_EQ(codes.join(QLatin1Char(',')).toStdString(), c.codes);
    }
    layer.Close();
}
