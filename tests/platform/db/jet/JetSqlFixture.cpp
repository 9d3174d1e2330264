/*
 * Builds a fully in-memory copy of the data layer's databases for SQL tests. The constructor opens
 * one connection, registers the Jet functions on it, copies each template into its own attached
 * memory database, empties the copied tables and then inserts one fixed set of rows. That order
 * matters: the rows need the template tables, and their exact contents are known only after the
 * emptying. Tests then read through column(), which turns a result into one string to compare.
 * Errors are recorded as non-fatal test failures, so setup goes on after a bad template or
 * statement.
 */
#include "platform/db/jet/JetSqlFixture.h"

#include "platform/db/jet/JetFunctions.h"

#include <QStringList>

#include <sqlite3.h>

namespace {

struct Attached
{
    // Placed in quotes in SQL text, but passed bare to the backup call, which takes a schema name
    // and not SQL.
    const char *alias;
    const char *templateFile;
};

// The seed rows below spell these aliases out, so renaming one here means renaming it there too.
// SQLite allows ten attached databases by default, and these seven fit.
constexpr Attached kFiles[] = {
    {"cari", "Cari.mdb"},     {"stok", "Stok.mdb"},         {"tablet", "Tablet.mdb"}, {"index", "Index.mdb"},
    {"fatura", "Fatura.mdb"}, {"plasiyer", "Plasiyer.mdb"}, {"serino", "SeriNo.mdb"},
};

// Columns not named take the template's defaults. Several rows sit on a limit on purpose: for C1,
// a range from 2026-12-13 up to but not including 2026-12-14 takes H2 and H3, an Alacak of 100 +
// 18 = 118, and leaves out the 5 of H4, which falls on midnight. Spellings such as 'c1' and
// 'PLASIYER3' differ only in case from their partners.
const char *const kRows = R"SQL(
INSERT INTO cari.CariKartlar (CariKod, Unvan, HesKullan, Gurup, yeni, KartNo) VALUES
  ('C1', 'Çağlar Market', 0, 'Müşteri', 0, 'K1'),
  ('C2', 'cuma pazarı', 0, 'Müşteri', 1, ''),
  ('T1', 'Toptancı Ali', 0, 'Toptan', 1, ''),
  ('P1', 'Plasiyer1', 0, 'PLASİYER', 0, ''),
  ('=100', 'Kasa', 0, '', 0, ''),
  ('Merkez', 'Merkez', 0, 'Müşteri', 0, ''),
  ('C3', 'Eski Müşteri', -1, 'Müşteri', 0, ''),
  ('C4', 'O''Brien İnşaat', 0, 'Müşteri', 1, ''),
  ('C5', 'ılık Su', 0, NULL, 1, '');
INSERT INTO cari.CariHareket (CariHarKod, Tarih, Borc, Alacak, Carisi, yeni, Server, SeriNoDiger, DigerId) VALUES
  ('C1', '2026-12-13 10:00:00', 100, 0, 'C1', 1, 1, '', 'H1'),
  ('=100', '2026-12-13 10:00:00', 0, 100, 'C1', 1, 1, '', 'H2'),
  ('=110', '2026-12-13 23:59:59', 0, 18, 'C1', 0, 0, '', 'H3'),
  ('=110', '2026-12-14 00:00:00', 0, 5, 'C1', 0, 0, '', 'H4'),
  ('C2', '2026-12-01 00:00:00', 50, 0, 'C2', 1, 0, 'X9', 'H5'),
  ('C1', '2026-12-12 08:00:00', 0, 30, 'C1', 0, 0, '', 'H6');
INSERT INTO cari."VadeGün" (CariKod, VadeTarih, VadeTutari) VALUES
  ('C1', '2026-12-20 00:00:00', 10), ('C1', '2026-12-13 00:00:00', 20), ('C2', '2026-12-13 00:00:00', 30);
INSERT INTO cari.Cari (StokKod, CariKod, "0Fiyat") VALUES ('S1', 'C1', 9.5), ('S1', 'C2', 8);
INSERT INTO cari.Gurup (Gurup, Grp) VALUES ('Müşteri', -1), ('Toptan', -1), ('Gizli', 0), ('Arşiv', 1);
INSERT INTO stok.StokKartlar (StokKod, StokAdi, StokGizle, Gurup, Barkod, KalanB, Fiyat) VALUES
  ('S1', 'Çikolata', 0, 'Gıda', '869001', 5, 12.5),
  ('S2', 'cips', 0, 'Gıda', '869002', 0, 7),
  ('S3', 'İncir', 0, 'Meyve', '', 2, 30),
  ('S4', 'incir reçeli', 0, 'Gıda', '', 0, 45),
  ('S5', 'Gizli Ürün', -1, 'Gıda', '', 3, 1),
  ('S6', 'zeytin', 0, 'Meyve', '', 1, 60),
  ('S7', '[Özel] *Paket*', 0, '', '', 1, 99);
INSERT INTO stok.StokHareket (StokHarKod, Carisi, yeni, DigerId, Tarih) VALUES
  ('S1', 'C1', 1, 'H1', '2026-12-13 10:00:00'), ('S2', 'C2', 0, 'H5', '2026-12-01 00:00:00'),
  ('S1', 'c1', 0, 'H6', '2026-12-12 08:00:00');
INSERT INTO stok.Gurup (Gurup, Grp) VALUES ('dorvika1', -1);
INSERT INTO tablet.Datam (DigerId, StokKod, Tarih, CariKod, Tutar, Miktar, Tahsilat, Durum, Gurup, yeni,
                          Aciklama, Sec, CariAd, StokAd, Tablet3) VALUES
  ('D1', 'S1', '2026-12-13 09:00:00', 'C1', 10, 1, 0, 'Satış', 'Müşteri', 1, '', '', 'Çağlar Market', 'Çikolata', 0),
  ('D2', 'S2', '2026-12-13 23:59:59', 'C1', 5, 2, 0, 'Satış', 'Müşteri', 0, 'F-1', '', 'Çağlar Market', 'cips', 0),
  ('D3', 'S1', '2026-12-14 00:00:00', 'C1', 7, 1, 0, 'Satış', 'Müşteri', 1, '', '', 'Çağlar Market', 'Çikolata', 0),
  ('D4', '', '2026-12-13 12:00:00', 'C1', 0, 0, 20, 'Nakit', 'Müşteri', 1, '', '', 'Çağlar Market', '', 0),
  ('D5', 'S2', '2026-12-13 13:00:00', 'T1', 50, 10, 0, 'Satış', 'Toptan', 1, '', '', 'Toptancı Ali', 'cips', 0),
  ('D6', 'S1', '2026-12-12 08:00:00', 'C2', 3, 1, 0, 'Iptal', 'Müşteri', 1, '', '', 'cuma pazarı', 'Çikolata', 0),
  ('D7', 'Satır Sil', '2026-12-13 14:00:00', 'C2', 0, 0, 0, 'Satış', 'Müşteri', 0, '', '', 'cuma pazarı', '', 1),
  ('D8', 'S2', '2026-12-13 15:00:00', 'C2', 4, 1, 0, 'Sipariş', 'Müşteri', 0, '', 'x', 'cuma pazarı', 'cips', 1),
  ('D9', 'S1', '2026-12-13 16:00:00', 'C2', 6, 1, 0, 'Düzelt', 'Müşteri', 0, '', '', 'cuma pazarı', 'Çikolata', 1);
INSERT INTO "index".Tarih (Tarih) VALUES ('2025'), ('2026');
INSERT INTO "index".Mdbindex (Tarih, Indexi, Serino) VALUES ('2026', '5', 'A'), ('2025', '9', 'B');
INSERT INTO fatura.Faturalar (FaturaNo, Yeni) VALUES ('F1', 1), ('F2', 0);
INSERT INTO fatura.FatHareket DEFAULT VALUES;
INSERT INTO fatura.GirenCikan DEFAULT VALUES;
INSERT INTO plasiyer.Plasiyer (Unvan, Plasiyer, Yeni, Guncel, Tutar) VALUES
  ('Plasiyer3', 'Plasiyer3', 1, '', 1), ('Plasiyer3', 'Plasiyer3', 0, '', 2), ('Plasiyer2', 'Plasiyer2', 1, '', 3),
  ('plasiyer3', 'PLASIYER3', 1, 'x', 4);
INSERT INTO serino.SeriNo (StokKod, yeni, DigerId) VALUES ('S1', 1, 'D1'), ('S2', 0, 'D2');
)SQL";

// Integers and reals both pass through a double with 15 significant digits, so 5 and 5.0 both give
// "5" and 12.5 gives "12.5". A longer integer is rounded: 1234567890123456 gives
// "1.23456789012346e+15". A stored text 'NULL' looks the same as a real Null.
QString valueText(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt, column), 'g', 15);
    default:
        // SQLite owns this buffer only until the next step or finalize; fromUtf8 copies it in
        // time.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
    }
}

} // namespace

JetSqlFixture::JetSqlFixture() : db_(nullptr, sqlite3_close)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open(":memory:", &raw) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open a memory database";
        return;
    }
    db_.reset(raw);
    // Registration belongs to the connection, so it covers the databases attached afterwards as
    // well.
    db::registerJetFunctions(raw);
    for (const Attached &file : kFiles) {
        // Each ':memory:' attachment is a separate, empty database.
        exec(QStringLiteral("ATTACH ':memory:' AS \"%1\"").arg(QLatin1String(file.alias)));
        // Copy the template in, so the layouts and defaults are the programs' own.
        const QByteArray path = QByteArray(VR_BIN_DIR "/") + file.templateFile;
        sqlite3 *source = nullptr;
        // Read-only keeps the template unchanged and makes a missing file an error instead of
        // creating an empty one.
        if (sqlite3_open_v2(path.constData(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open template " << path.constData();
            // A failed open can still hand back a handle, which has to be closed.
            sqlite3_close(source);
            continue;
        }
        // The backup replaces the whole target schema, and its errors are kept on the target
        // connection, hence the message read from raw.
        sqlite3_backup *backup = sqlite3_backup_init(raw, file.alias, source, "main");
        if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
            ADD_FAILURE() << "cannot copy template " << path.constData() << ": " << sqlite3_errmsg(raw);
        // The backup must end before its source closes, or SQLite refuses the close as busy.
        sqlite3_backup_finish(backup);
        sqlite3_close(source);
    }
    // The templates may carry rows of their own (the pseudo-accounts); the cases know only the rows below.
    for (const Attached &file : kFiles) {
        // The names come back joined by commas and are split again below, which works as long as
        // no table name contains a comma.
        const QString tables = column(
            QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type='table'").arg(QLatin1String(file.alias)));
        for (const QString &table : tables.split(QLatin1Char(','), Qt::SkipEmptyParts))
            exec(QStringLiteral("DELETE FROM \"%1\".\"%2\"").arg(QLatin1String(file.alias), table));
    }
    exec(QString::fromUtf8(kRows));
}

JetSqlFixture::~JetSqlFixture() = default;

// Runs several statements in one call. It stops at the first that fails, and earlier ones keep
// their effect.
void JetSqlFixture::exec(const QString &sql) const
{
    char *error = nullptr;
    if (sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << (error ? error : "?") << "\n  in: " << sql.toStdString();
        sqlite3_free(error);
    }
}

// Only the first statement in the text is compiled. No rows give an empty string, the same as one
// row of empty text.
QString JetSqlFixture::column(const QString &sql, const QString &name) const
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db_.get(), utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_.get()) << "\n  in: " << utf8.constData();
        return QStringLiteral("<error>");
    }
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> guard(stmt, sqlite3_finalize);
    int index = 0;
    if (!name.isEmpty()) {
        index = -1;
        // The loop doesn't stop at a match, so among columns of the same name the last one wins.
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt, i)), Qt::CaseInsensitive) == 0)
                index = i;
        }
        if (index < 0) {
            ADD_FAILURE() << "no column " << name.toStdString() << " in: " << utf8.constData();
            return QStringLiteral("<error>");
        }
    }
    QStringList values;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        values << valueText(stmt, index);
    // The loop also ends on an error; rows read so far are then dropped, so a partial result can't
    // pass for a full one.
    if (rc != SQLITE_DONE) {
        ADD_FAILURE() << sqlite3_errmsg(db_.get()) << "\n  in: " << utf8.constData();
        return QStringLiteral("<error>");
    }
    return values.join(QLatin1Char(','));
}
