// The database templates generated from schema/*.sql, read with plain SQLite:
// files and tables, the column positions and types the programs rely on, the
// storage rules for types and defaults, and the rows they ship with.
#include "schema/TemplateDb.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

std::string templatePath(const std::string &file)
{
    return std::string(VR_BIN_DIR) + "/" + file;
}

struct FileTables
{
    std::string file;
    std::set<std::string> tables;
};

// Every template with the exact set of tables it holds.
const std::vector<FileTables> &templateFiles()
{
    static const std::vector<FileTables> files = {
        {"Cari.mdb", {"CariKartlar", "CariHareket", "VadeGün", "Cari", "Gurup"}},
        {"Stok.mdb", {"StokKartlar", "StokHareket", "Gurup"}},
        {"Index.mdb", {"Tarih", "Mdbindex"}},
        {"Tablet.mdb", {"Datam"}},
        {"SeriNo.mdb", {"SeriNo"}},
        {"Fatura.mdb", {"Faturalar", "FatHareket", "GirenCikan"}},
        {"Temp.mdb", {"Datam"}},
        {"DataStok.mdb", {}},
        {"DataTemp.Mdb", {"CariHareket"}},
        {"Plasiyer.mdb", {"Plasiyer"}},
    };
    return files;
}

TEST(TemplateFiles, EachIsAPlainRollbackJournalDatabaseWithItsTables)
{
    for (const auto &[file, expected] : templateFiles()) {
        SCOPED_TRACE(file);
        const std::string path = templatePath(file);
        ASSERT_TRUE(fs::is_regular_file(path));

        // A WAL-mode header (bytes 18 and 19 = 2) would not work on the
        // network share; the templates must be in rollback-journal mode.
        std::ifstream in(path, std::ios::binary);
        char header[20] = {};
        in.read(header, sizeof header);
        ASSERT_EQ(in.gcount(), 20);
        EXPECT_EQ(std::string(header, 16), std::string("SQLite format 3\0", 16));
        EXPECT_EQ(header[18], 1);
        EXPECT_EQ(header[19], 1);

        const TemplateDb db(path);
        ASSERT_TRUE(db.isOpen()) << db.error();
        EXPECT_EQ(db.value("PRAGMA integrity_check"), "ok");
        const auto tables = db.tables();
        EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()), expected);

        // The tables need none of our own collation or functions; only the
        // indexes use the collation JET (tools load the extension for it).
        for (const auto &row : db.rows("SELECT name, sql, type FROM sqlite_master WHERE sql IS NOT NULL")) {
            SCOPED_TRACE(row.at(0));
            std::string sql = row.at(1);
            std::transform(sql.begin(), sql.end(), sql.begin(), ::toupper);
            if (row.at(2) != "index") {
                EXPECT_EQ(sql.find("COLLATE"), std::string::npos);
            }
            EXPECT_EQ(sql.find("WITHOUT ROWID"), std::string::npos);
            EXPECT_EQ(sql.find("AUTOINCREMENT"), std::string::npos);
        }
    }
}

// The translated SQL compares and sorts texts in the collation JET and dates
// and numbers in their binary order; an index serves a query only in the
// collation the query uses, so every indexed text column must be in JET and
// every other column in BINARY.
TEST(TemplateIndexes, TextKeysUseTheCollationOfTheQueriesAndOthersTheirOwnOrder)
{
    int collated = 0;
    for (const auto &[file, expected] : templateFiles()) {
        const TemplateDb db(templatePath(file));
        ASSERT_TRUE(db.isOpen()) << db.error();
        for (const auto &index : db.rows("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'")) {
            SCOPED_TRACE(file + " " + index.at(0));
            std::map<std::string, std::string> declared;
            for (const auto &column : db.rows("PRAGMA table_info(" + TemplateDb::quoted(index.at(1)) + ")"))
                declared[column.at(1)] = column.at(2);
            for (const auto &key : db.rows("PRAGMA index_xinfo(" + TemplateDb::quoted(index.at(0)) + ")")) {
                if (key.at(5) != "1")
                    continue; // the rowid every index ends with
                const bool text = declared.at(key.at(2)) == "TEXT";
                EXPECT_EQ(key.at(4), text ? "JET" : "BINARY") << key.at(2);
                collated += text ? 1 : 0;
            }
        }
    }
    EXPECT_GT(collated, 0);
}

struct FieldCase
{
    std::string file;
    std::string table;
    std::string column;
    int position; // -1: anywhere in the table
    std::string type;
};

TEST(TemplateColumns, FieldsSitWhereTheProgramsLookForThem)
{
    const std::vector<FieldCase> cases = {
        // Written by position: the walk-in customer and the stock receipt.
        {"Cari.mdb", "CariKartlar", "CariKod", 0, "TEXT"},
        {"Cari.mdb", "CariKartlar", "Unvan", 1, "TEXT"},
        {"Cari.mdb", "CariKartlar", "yeni", 27, "INTEGER"},
        {"Cari.mdb", "CariKartlar", "Gurup", 44, "TEXT"},
        {"Stok.mdb", "StokKartlar", "StokKod", 0, "TEXT"},
        {"Stok.mdb", "StokKartlar", "StokAdi", 1, "TEXT"},
        {"Stok.mdb", "StokKartlar", "Kdv", 2, "REAL"},
        {"Stok.mdb", "StokKartlar", "Barkod", 15, "TEXT"},
        {"Stok.mdb", "StokKartlar", "Fiyat", 16, "REAL CURRENCY"},
        {"Stok.mdb", "StokKartlar", "gFiyat", 19, "REAL CURRENCY"},
        {"Stok.mdb", "StokKartlar", "GirenMik", 20, "REAL"},
        {"Stok.mdb", "StokKartlar", "GirenTutar", 21, "REAL CURRENCY"},
        {"Stok.mdb", "StokKartlar", "CikanMik", 22, "REAL"},
        {"Stok.mdb", "StokKartlar", "CikanTutar", 23, "REAL CURRENCY"},
        {"Stok.mdb", "StokKartlar", "KalanB", 24, "REAL"},
        {"Stok.mdb", "StokKartlar", "KalanA", 25, "REAL"},
        // Read by position: due dates, the cancellation, the receipt export.
        {"Cari.mdb", "VadeGün", "CariKod", 0, "TEXT"},
        {"Cari.mdb", "VadeGün", "VadeTarih", 1, "DATETIME"},
        {"Cari.mdb", "VadeGün", "VadeTutari", 2, "REAL CURRENCY"},
        {"Cari.mdb", "CariHareket", "CariHarKod", 0, "TEXT"},
        {"Tablet.mdb", "Datam", "DigerId", 0, "TEXT"},
        {"Tablet.mdb", "Datam", "StokKod", 1, "TEXT"},
        {"Tablet.mdb", "Datam", "Tarih", 2, "DATETIME"},
        {"Tablet.mdb", "Datam", "CariKod", 3, "TEXT"},
        {"Tablet.mdb", "Datam", "Fiyat", 4, "REAL CURRENCY"},
        {"Tablet.mdb", "Datam", "Miktar", 5, "REAL"},
        {"Tablet.mdb", "Datam", "Tutar", 6, "REAL CURRENCY"},
        {"Tablet.mdb", "Datam", "CariAd", 7, "TEXT"},
        {"Tablet.mdb", "Datam", "Eksik", 21, "REAL"},
        {"Tablet.mdb", "Datam", "Tablet1", 22, "INTEGER"},
        {"Tablet.mdb", "Datam", "Tablet10", 31, "INTEGER"},
        // Named in selections, finds and copies of both programs.
        {"Cari.mdb", "CariKartlar", "HesKullan", -1, "BOOLEAN"},
        {"Cari.mdb", "CariKartlar", "KartNo", -1, "TEXT"},
        {"Cari.mdb", "CariKartlar", "Hesap", -1, "TEXT"},
        {"Cari.mdb", "CariKartlar", "Bakiye", -1, "REAL CURRENCY"},
        {"Cari.mdb", "CariKartlar", "eBakiye", -1, "REAL CURRENCY"},
        {"Cari.mdb", "CariHareket", "Tarih", -1, "DATETIME"},
        {"Cari.mdb", "CariHareket", "DigerId", -1, "TEXT"},
        {"Cari.mdb", "CariHareket", "Server", -1, "INTEGER"},
        {"Cari.mdb", "CariHareket", "SeriNoDiger", -1, "TEXT"},
        {"Cari.mdb", "CariHareket", "Bakiye", -1, "REAL CURRENCY"},
        {"Cari.mdb", "Cari", "0Fiyat", -1, "REAL CURRENCY"},
        {"Cari.mdb", "Cari", "2Fiyat", -1, "REAL CURRENCY"},
        {"Cari.mdb", "Gurup", "Grp", -1, "BOOLEAN"},
        {"Stok.mdb", "StokKartlar", "StokGizle", -1, "BOOLEAN"},
        {"Stok.mdb", "StokKartlar", "Birim2", -1, "TEXT"},
        {"Stok.mdb", "StokKartlar", "Adet2", -1, "REAL"},
        {"Stok.mdb", "StokKartlar", "Maliyet", -1, "REAL CURRENCY"},
        {"Stok.mdb", "StokKartlar", "Yeri", -1, "TEXT"},
        {"Stok.mdb", "StokHareket", "Tarih", -1, "DATETIME"},
        {"Stok.mdb", "StokHareket", "SatTar", -1, "DATETIME"},
        {"Stok.mdb", "StokHareket", "GirisCikis", -1, "TEXT"},
        {"Stok.mdb", "StokHareket", "xMiktar", -1, "REAL"},
        {"Stok.mdb", "Gurup", "Grp", -1, "BOOLEAN"},
        {"Index.mdb", "Tarih", "Tarih", -1, "TEXT"},
        {"Index.mdb", "Mdbindex", "Indexi", -1, "TEXT"},
        {"Index.mdb", "Mdbindex", "Serino", -1, "TEXT"},
        {"Tablet.mdb", "Datam", "Durum", -1, "TEXT"},
        {"Tablet.mdb", "Datam", "yeni", -1, "INTEGER"},
        {"Tablet.mdb", "Datam", "Sube", -1, "TEXT"},
        {"Tablet.mdb", "Datam", "Sec", -1, "TEXT"},
        {"Tablet.mdb", "Datam", "Secc", -1, "TEXT"},
        {"Tablet.mdb", "Datam", "Aciklama", -1, "TEXT"},
        {"SeriNo.mdb", "SeriNo", "barcode", -1, "TEXT"},
        {"SeriNo.mdb", "SeriNo", "BarCode1", -1, "TEXT"},
        {"SeriNo.mdb", "SeriNo", "AlFiyat", -1, "REAL CURRENCY"},
        {"Fatura.mdb", "Faturalar", "FatTarih", -1, "DATETIME"},
        {"Fatura.mdb", "Faturalar", "FatKar", -1, "REAL CURRENCY"},
        {"Fatura.mdb", "Faturalar", "FatTablet", -1, "BOOLEAN"},
        {"Fatura.mdb", "FatHareket", "SeriNoDiger", -1, "TEXT"},
        {"Fatura.mdb", "FatHareket", "Kdvsi", -1, "TEXT"},
        {"Fatura.mdb", "FatHareket", "FatKar", -1, "TEXT"},
        {"Fatura.mdb", "GirenCikan", "Cikan", -1, "REAL"},
        {"DataTemp.Mdb", "CariHareket", "Tarih", -1, "DATETIME"},
        {"DataTemp.Mdb", "CariHareket", "Bakiye", -1, "REAL CURRENCY"},
        {"DataTemp.Mdb", "CariHareket", "Hesap", -1, "TEXT"},
        {"Plasiyer.mdb", "Plasiyer", "Guncel", -1, "TEXT"},
        {"Plasiyer.mdb", "Plasiyer", "durum", -1, "TEXT"},
    };
    std::map<std::string, std::vector<TemplateDb::Column>> cache;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file + " " + c.table + "." + c.column);
        const std::string key = c.file + "/" + c.table;
        if (!cache.count(key))
            cache[key] = TemplateDb(templatePath(c.file)).columns(c.table);
        const auto &columns = cache[key];
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const auto &col) { return col.name == c.column; });
        ASSERT_NE(found, columns.end());
        if (c.position >= 0) {
            EXPECT_EQ(found->position, c.position);
        }
        EXPECT_EQ(found->type, c.type);
    }

    // The walk-in creation needs at least 45 card columns, the stock receipt 26.
    EXPECT_GE(cache["Cari.mdb/CariKartlar"].size(), 45u);
    EXPECT_GE(cache["Stok.mdb/StokKartlar"].size(), 26u);
}

TEST(TemplateColumns, JournalCopiesShareOneLayout)
{
    const TemplateDb tablet(templatePath("Tablet.mdb"));
    const TemplateDb temp(templatePath("Temp.mdb"));
    const auto a = tablet.columns("Datam");
    const auto b = temp.columns("Datam");

    // The fixed journal order, then the ten delivery columns; further
    // journal columns come only after them.
    std::vector<std::string> order = {"DigerId", "StokKod", "Tarih",    "CariKod", "Fiyat",    "Miktar",
                                      "Tutar",   "CariAd",  "StokAd",   "Birim",   "Tahsilat", "Kar",
                                      "Durum",   "Gurup",   "Plasiyer", "tGurup",  "SeriNo",   "yeni",
                                      "Sube",    "Sec",     "Aciklama", "Eksik"};
    for (int n = 1; n <= 10; ++n)
        order.push_back("Tablet" + std::to_string(n));
    ASSERT_GE(a.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(a[i].name, order[i]) << "position " << i;
    for (size_t i = 22; i < order.size(); ++i)
        EXPECT_EQ(a[i].type, "INTEGER") << a[i].name;

    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].name);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].type, b[i].type);
        EXPECT_EQ(a[i].defaultSql, b[i].defaultSql);
    }
    const std::string indexes = "SELECT name, sql FROM sqlite_master WHERE type='index' ORDER BY name";
    EXPECT_EQ(tablet.rows(indexes), temp.rows(indexes));
}

// The storage rules the database layer converts by: six declared types (money is REAL CURRENCY);
// text defaults to '', numbers and flags to 0, dates to Null; no primary key,
// so every table keeps its rowid order as the original tables did.
TEST(TemplateColumns, TypesAndDefaultsFollowTheStorageRules)
{
    // The only deliberate exceptions, each one a value the system relies on.
    const std::map<std::string, std::string> exceptions = {
        {"Hesap", "'Borç'"}, // equal totals are on the debit side
        {"Grp", "-1"},       // a group added by name alone is offered
    };
    const std::map<std::string, std::string> ruleDefault = {
        {"TEXT", "''"}, {"REAL", "0"}, {"REAL CURRENCY", "0"}, {"INTEGER", "0"}, {"BOOLEAN", "0"}, {"DATETIME", "NULL"},
    };
    for (const auto &entry : templateFiles()) {
        const TemplateDb db(templatePath(entry.file));
        for (const auto &table : db.tables()) {
            for (const auto &col : db.columns(table)) {
                SCOPED_TRACE(entry.file + " " + table + "." + col.name);
                ASSERT_TRUE(ruleDefault.count(col.type)) << "declared type " << col.type;
                const auto exception = exceptions.find(col.name);
                EXPECT_EQ(col.defaultSql, exception != exceptions.end() ? exception->second : ruleDefault.at(col.type));
                EXPECT_FALSE(col.primaryKey);
            }
        }
    }
}

// Writers that add a row with a few fields set leave the rest to the column
// defaults; these are the values they count on, read back after a real insert.
TEST(TemplateDefaults, RowsAddedWithFewFieldsReadAsTheProgramsExpect)
{
    struct Case
    {
        std::string file;
        std::string insert;
        std::string check; // a condition on the one row of the table
    };
    const std::vector<Case> cases = {
        // A group added by name alone is offered in the combos (Grp=True).
        {"Stok.mdb", R"(INSERT INTO "Gurup" ("Gurup") VALUES ('Dorvika1'))",
         R"(SELECT "Grp" = -1 AND typeof("Grp") = 'integer' FROM "Gurup")"},
        {"Cari.mdb", R"(INSERT INTO "Gurup" ("Gurup") VALUES ('Müşteri'))", R"(SELECT "Grp" = -1 FROM "Gurup")"},
        // A journal line made from a central movement: addressed to no tablet,
        // not sent back, blank kind and marks, open for the invoice screen.
        {"Tablet.mdb", R"(INSERT INTO "Datam" ("DigerId") VALUES ('T1'))",
         R"(SELECT "Tablet1"+"Tablet2"+"Tablet3"+"Tablet4"+"Tablet5"+"Tablet6"+"Tablet7"
                   +"Tablet8"+"Tablet9"+"Tablet10" = 0 AND typeof("Tablet10") = 'integer'
                   AND "yeni" = 0 AND "Durum" = '' AND "Sube" = '' AND "Sec" = ''
                   AND "Aciklama" = '' AND "SeriNo" = '' AND "Tahsilat" = 0 AND "Tarih" IS NULL
            FROM "Datam")"},
        // The walk-in customer, written by positions 0, 1, 27 and 44: listed
        // (not out of use), balanced, its balance on the debit side.
        {"Cari.mdb", R"(DELETE FROM "CariKartlar";
                        INSERT INTO "CariKartlar" ("CariKod", "Unvan", "yeni", "Gurup")
                        VALUES ('Muhtelif Müşteri', 'Muhtelif Müşteri', 1, 'Müşteri'))",
         R"(SELECT "HesKullan" = 0 AND "Borc" = 0 AND "Alacak" = 0 AND "Bakiye" = 0
                   AND "Hesap" = 'Borç' AND "KartNo" = '' FROM "CariKartlar")"},
        // A product card made by the stock receipt is visible, with no stock yet.
        {"Stok.mdb", R"(INSERT INTO "StokKartlar" ("StokKod") VALUES ('A'))",
         R"(SELECT "StokGizle" = 0 AND "KalanB" = 0 AND "KalanA" = 0 AND "Kar" = 0
            FROM "StokKartlar")"},
        // A movement uploaded from a tablet is not taken for a central entry.
        {"Cari.mdb", R"(INSERT INTO "CariHareket" ("CariHarKod") VALUES ('C1'))",
         R"(SELECT "Server" = 0 AND "yeni" = 0 AND "SeriNoDiger" = '' AND "Tarih" IS NULL
            FROM "CariHareket")"},
        // A new stock-totals row counts from zero.
        {"Fatura.mdb", R"(INSERT INTO "GirenCikan" ("StokKod") VALUES ('A'))",
         R"(SELECT "Giren" = 0 AND "Cikan" = 0 FROM "GirenCikan")"},
        // A staged row waits for processing until the central side marks it.
        {"Plasiyer.mdb", R"(INSERT INTO "Plasiyer" ("Diger") VALUES ('1'))", R"(SELECT "Guncel" = '' FROM "Plasiyer")"},
        // An empty second serial number matches no typed number.
        {"SeriNo.mdb", R"(INSERT INTO "SeriNo" ("barcode") VALUES ('S1'))",
         R"(SELECT "BarCode1" = '' AND "yeni" = 0 FROM "SeriNo")"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file + ": " + c.insert);
        const std::string copy = dir.path().toStdString() + "/" + std::to_string(n++) + c.file;
        fs::copy_file(templatePath(c.file), copy);
        TemplateDb db(copy, true);
        ASSERT_TRUE(db.exec(c.insert)) << db.error();
        EXPECT_EQ(db.value(c.check), "1");
    }
}

// Whoever writes the files (the transfer program, the central side, a tool), a number, flag or date column
// takes exactly what the data layer writes there and refuses a text in another form.
TEST(TemplateChecks, NumberAndDateColumnsRefuseTextsOfAnotherForm)
{
    const std::map<std::string, std::vector<std::string>> accepted = {
        {"REAL", {"12.5", "-3", "NULL", "'7.25'"}},
        {"REAL CURRENCY", {"0.1234", "1e3", "NULL"}},
        {"INTEGER", {"1", "0", "NULL"}},
        {"BOOLEAN", {"-1", "0", "NULL"}},
        {"DATETIME", {"'2026-12-13 00:00:00'", "'1899-12-30 09:30:00'", "NULL"}},
    };
    const std::map<std::string, std::vector<std::string>> refused = {
        {"REAL", {"'12,5'", "''", "'abc'"}},
        {"REAL CURRENCY", {"'12,5'", "'1.234,50'"}},
        {"INTEGER", {"'x1'", "''"}},
        {"BOOLEAN", {"'True'", "'Doğru'"}},
        {"DATETIME", {"'13.12.2026'", "'2026-12-13'", "20261213", "''", "'12/13/2026 00:00:00'"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto &entry : templateFiles()) {
        const std::string copy = dir.path().toStdString() + "/" + std::to_string(n++) + entry.file;
        fs::copy_file(templatePath(entry.file), copy);
        TemplateDb db(copy, true);
        ASSERT_TRUE(db.exec("BEGIN")); // one file write instead of one per value
        for (const auto &table : db.tables()) {
            for (const auto &col : db.columns(table)) {
                if (col.type == "TEXT")
                    continue;
                SCOPED_TRACE(entry.file + " " + table + "." + col.name + " " + col.type);
                const std::string insert = "INSERT INTO " + TemplateDb::quoted(table) + " ("
                                           + TemplateDb::quoted(col.name) + ") VALUES (";
                for (const auto &value : accepted.at(col.type))
                    EXPECT_TRUE(db.exec(insert + value + ")")) << value << ": " << db.error();
                for (const auto &value : refused.at(col.type))
                    EXPECT_FALSE(db.exec(insert + value + ")")) << value;
            }
        }
    }
}

TEST(TemplateRows, OnlyThePaymentAccountsShip)
{
    for (const auto &entry : templateFiles()) {
        const TemplateDb db(templatePath(entry.file));
        for (const auto &table : db.tables()) {
            if (entry.file == "Cari.mdb" && table == "CariKartlar")
                continue;
            SCOPED_TRACE(entry.file + " " + table);
            EXPECT_EQ(db.value("SELECT count(*) FROM " + TemplateDb::quoted(table)), "0");
        }
    }

    // Collections and invoices post against these cards and nothing creates
    // them; they ship balanced, in use, and not flagged for upload.
    const TemplateDb cari(templatePath("Cari.mdb"));
    const auto rows = cari.rows(
        R"(SELECT "CariKod", "Borc" = 0 AND "Alacak" = 0 AND "Bakiye" = 0 AND "Hesap" = 'Borç'
                  AND "yeni" = 0 AND "HesKullan" = 0 AND "Unvan" <> ''
           FROM "CariKartlar" ORDER BY "CariKod")");
    const std::vector<std::vector<std::string>> expected = {
        {"=100", "1"}, {"=110", "1"}, {"=150", "1"}, {"=500", "1"}, {"=600", "1"}};
    EXPECT_EQ(rows, expected);
}

} // namespace
