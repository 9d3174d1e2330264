/*
 * Prepares the books for collection tests and reads the data files back as text. books() builds on
 * entryLine() and gives card K1 a debt with a movement to match; listMode() and entryMode() then
 * differ in whether the customer grid is visible. Reading goes through rows(), which opens its own
 * SQLite connection for each query, so the checks see what was committed to the files and not what
 * the window's recordsets hold. snapshot() and expectBooksBalance() both rest on that reader.
 */
#include "CollectionFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>

#include <sqlite3.h>

namespace {

// Owns one connection for the length of a scope, so the early return in rows() closes it too. A
// copy would close the same handle twice.
struct ReadOnly
{
    explicit ReadOnly(const QString &file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // SQLite functions belong to the connection they were registered on, so the program's own
        // registration does not reach this one.
        db::registerJetFunctions(db);
    }
    ~ReadOnly() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

// Values come as SQLite renders them in text, so a real 100 reads "100.0", and Null becomes
// "<null>" to keep it apart from empty text. A query that cannot be prepared is reported as a
// failure; otherwise its empty result would pass for "no faulty rows" in expectBooksBalance().
QList<QStringList> rows(const QString &file, const QString &query)
{
    ReadOnly sqlite(file);
    sqlite3_stmt *statement = nullptr;
    QList<QStringList> result;
    if (sqlite3_prepare_v2(sqlite.db, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(sqlite.db) << " in " << query.toStdString();
        return result;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            row << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        result << row;
    }
    // Must come before the connection closes: sqlite3_close() refuses while a statement is still
    // open.
    sqlite3_finalize(statement);
    return result;
}

} // namespace

void CollectionFixture::books()
{
    entryLine();
    sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc = 1000, Bakiye = 1000, Hesap = 'Borç' WHERE CariKod = 'K1'");
    sql(file("Cari.mdb"), "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, DigerId, Nerde) VALUES "
                          "('K1', '2026-12-01 10:00:00', 'Elma Satış', 1000, '30000000001', 'S')");
    // Makes K1 the current card. A failed ASSERT_TRUE leaves only books(), and its caller still
    // returns the window.
    ASSERT_TRUE(window->CariData->Recordset()->FindFirst(QStringLiteral("CariKod='K1'")));
}

window::Form1 &CollectionFixture::listMode()
{
    books();
    window->CariGrid->show();
    window->Text1.at(0)->setText(QStringLiteral("Kemal"));
    QApplication::processEvents();
    return *window;
}

window::Form1 &CollectionFixture::entryMode()
{
    books();
    window->Text1.at(0)->setText(QStringLiteral("Kemal"));
    return *window;
}

void CollectionFixture::setAmount(const QString &text)
{
    window->Text2.at(2)->setText(text);
}

QStringList CollectionFixture::column(const QString &file, const QString &query)
{
    QStringList result;
    for (const QStringList &row : rows(file, query))
        result << row.value(0);
    return result;
}

QStringList CollectionFixture::firstRow(const QString &file, const QString &query)
{
    // Without a row this gives an empty list, not an error.
    return rows(file, query).value(0);
}

// Tables are sorted by name and rows by rowid, so unchanged files give identical text. The rowid
// is part of each line, which also reveals a row that was deleted and written again under another
// one.
QString CollectionFixture::snapshot() const
{
    QString all;
    for (const char *name : {"Cari.mdb", "Tablet.mdb", "Index.mdb", "Stok.mdb", "SeriNo.mdb"}) {
        const QStringList tables = column(file(name), QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                                     "type = 'table' ORDER BY name"));
        for (const QString &table : tables) {
            all += QLatin1String(name) + QLatin1Char('.') + table + QLatin1Char('\n');
            for (const QStringList &row :
                 rows(file(name), QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table)))
                all += row.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return all;
}

void CollectionFixture::expectBooksBalance() const
{
    const QString cari = file("Cari.mdb");
    // Lists the cards that disagree, so no row is the good result. With debits of 1000 and credits
    // of 100 a card must show 900 and 'Borç'; equal totals count as 'Borç' as well. The tolerance
    // absorbs rounding in sums of reals.
    EXPECT_EQ(
        column(
            cari,
            QStringLiteral(
                "SELECT CariKod FROM CariKartlar k WHERE "
                "abs(Borc - (SELECT coalesce(sum(Borc), 0) FROM CariHareket h WHERE h.CariHarKod = k.CariKod)) > 1e-6 "
                "OR abs(Alacak - (SELECT coalesce(sum(Alacak), 0) FROM CariHareket h WHERE h.CariHarKod = k.CariKod)) > 1e-6 "
                "OR abs(Bakiye - round(abs(Borc - Alacak), 2)) > 1e-6 "
                "OR Hesap <> CASE WHEN Alacak > Borc THEN 'Alacak' ELSE 'Borç' END")),
        QStringList());
    EXPECT_EQ(column(cari, QStringLiteral("SELECT DigerId FROM CariHareket WHERE Nerde = 'C' GROUP BY DigerId "
                                          "HAVING count(*) <> 2 OR abs(sum(Borc) - sum(Alacak)) > 1e-6")),
              QStringList());
    // The left side has no DISTINCT, so a doubled journal line fails as much as a missing one. Any
    // line in Datam that is not a collection fails too, so the journal must hold nothing else.
    QStringList collected = column(cari, QStringLiteral("SELECT DISTINCT DigerId FROM CariHareket WHERE Nerde = 'C' "
                                                        "ORDER BY DigerId"));
    EXPECT_EQ(column(file("Tablet.mdb"), QStringLiteral("SELECT DigerId FROM Datam ORDER BY DigerId")), collected);
}
