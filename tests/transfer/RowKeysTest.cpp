#include "TransferFixture.h"

#include "platform/db/jet/JetFunctions.h"
#include "support/CaseName.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/SalesmanUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/walk/FarRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>
#include <utility>

namespace {

// An upload and the rows it sends: two rows of one posting that share its identifier (told apart by the rest of
// their key), and a row of the far side under the first one's key that holds something else.
struct Upload
{
    const char *name;
    const char *tabletFile;
    const char *tabletTable;
    bool exchange; // the far file is the shared journal, not the company's
    const char *farFile;
    const char *farTable;
    const char *identifier; // the far table's identifier column
    const char *id;         // the posting's identifier
    const char *rows;       // the two tablet rows (SQL on the tablet file)
    int sharing;            // how many of the two share the far table's identifier
    const char *another;    // a far row under the first row's key, other in what it holds (SQL on the far file)
    const char *firstKey;   // the far rows under the first row's key (a condition on the far table)
    std::function<QString(const transfer::TransferPaths &, const QString &terminal)> run; // the failures said
};

// Runs an upload's routine (or one of its phases) and returns the failures it says.
template <typename Routine, auto phase>
QString said(const transfer::TransferPaths &paths, const QString &terminal)
{
    Routine upload(paths, transfer::Terminal(terminal));
    (upload.*phase)();
    return upload.failures().message();
}

const Upload kUploads[] = {
    {"AccountMovements", "Cari.mdb", "CariHareket", false, "Cari.mdb", "CariHareket", "DigerId", "1000000007",
     "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Alacak, DigerId, Nerde, yeni) "
     "VALUES ('C1', '2026-12-13 10:00:00', 'Nakit İle', 40, '1000000007', 'C', 1);"
     "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, DigerId, Nerde, yeni) "
     "VALUES ('=100', '2026-12-13 10:00:00', 'Nakit Tahsilat', 40, '1000000007', 'C', 1);",
     2,
     "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Alacak, DigerId) "
     "VALUES ('C1', '2026-11-02 09:00:00', 'Başka', 75, '1000000007');",
     "DigerId='1000000007' And CariHarKod='C1'",
     said<transfer::CustomerAccountUpload, &transfer::CustomerAccountUpload::run>},
    {"StockMovements", "Stok.mdb", "StokHareket", false, "Stok.mdb", "StokHareket", "DigerId", "1000000008",
     "INSERT INTO StokHareket (StokHarKod, Tarih, GirisCikis, Miktar, Tutar, DigerId, yeni) "
     "VALUES ('P1', '2026-12-13 10:00:00', 'Satış', 2, 30, '1000000008', 1);"
     "INSERT INTO StokHareket (StokHarKod, Tarih, GirisCikis, Miktar, Tutar, DigerId, yeni) "
     "VALUES ('P2', '2026-12-13 10:00:00', 'Satış', 3, 45, '1000000008', 1);",
     2,
     "INSERT INTO StokHareket (StokHarKod, Tarih, GirisCikis, Miktar, Tutar, DigerId) "
     "VALUES ('P1', '2026-11-02 09:00:00', 'Satış', 9, 99, '1000000008');",
     "DigerId='1000000008' And StokHarKod='P1'", said<transfer::StockSerialUpload, &transfer::StockSerialUpload::run>},
    {"Serials", "SeriNo.mdb", "SeriNo", false, "SeriNo.mdb", "SeriNo", "DigerId", "1000000008",
     "INSERT INTO SeriNo (StokKod, Tarih, alsat, barcode, DigerId, yeni) "
     "VALUES ('P1', '2026-12-13 10:00:00', 'Alış', 'SN-1', '1000000008', 1);"
     "INSERT INTO SeriNo (StokKod, Tarih, alsat, barcode, DigerId, yeni) "
     "VALUES ('P1', '2026-12-13 10:00:00', 'Alış', 'SN-2', '1000000008', 1);",
     2,
     "INSERT INTO SeriNo (StokKod, Tarih, alsat, barcode, DigerId) "
     "VALUES ('P7', '2026-11-02 09:00:00', 'Alış', 'SN-1', '1000000008');",
     "DigerId='1000000008' And barcode='SN-1'", said<transfer::StockSerialUpload, &transfer::StockSerialUpload::run>},
    {"InvoiceHeaders", "Fatura.mdb", "Faturalar", false, "Fatura.mdb", "Faturalar", "FaturaNo", "A-17",
     // One number on two tablets' invoices: their identifiers tell them apart.
     "INSERT INTO Faturalar (FaturaNo, FatTarih, FatCari, DigerId, FatTop, Yeni) "
     "VALUES ('A-17', '2026-12-13 10:00:00', 'C1', '1000000009', 120, 1);"
     "INSERT INTO Faturalar (FaturaNo, FatTarih, FatCari, DigerId, FatTop, Yeni) "
     "VALUES ('A-17', '2026-12-13 11:00:00', 'C2', '2000000009', 80, 1);",
     2,
     "INSERT INTO Faturalar (FaturaNo, FatTarih, FatCari, DigerId, FatTop) "
     "VALUES ('A-17', '2026-11-02 09:00:00', 'C9', '1000000009', 999);",
     "FaturaNo='A-17' And DigerId='1000000009'", said<transfer::InvoiceUpload, &transfer::InvoiceUpload::run>},
    {"InvoiceLines", "Fatura.mdb", "FatHareket", false, "Fatura.mdb", "FatHareket", "FatHarNo", "A-17",
     "INSERT INTO FatHareket (FatHarNo, Tarih, FatStok, DigerId, SeriNoDiger, FatMiktar, FatTutar, Yeni) "
     "VALUES ('A-17', '2026-12-13 10:00:00', 'P1', '1000000009', '10000000001', 2, 30, 1);"
     "INSERT INTO FatHareket (FatHarNo, Tarih, FatStok, DigerId, SeriNoDiger, FatMiktar, FatTutar, Yeni) "
     "VALUES ('A-17', '2026-12-13 10:00:00', 'P1', '1000000009', '10000000002', 2, 30, 1);",
     2,
     "INSERT INTO FatHareket (FatHarNo, Tarih, FatStok, DigerId, SeriNoDiger, FatMiktar, FatTutar) "
     "VALUES ('A-17', '2026-11-02 09:00:00', 'P1', '1000000009', '10000000001', 7, 70);",
     "FatHarNo='A-17' And SeriNoDiger='10000000001'", said<transfer::InvoiceUpload, &transfer::InvoiceUpload::run>},
    {"JournalLines", "Tablet.mdb", "Datam", true, "Tablet.mdb", "Datam", "DigerId", "1000000010",
     "INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, Tutar, yeni) "
     "VALUES ('1000000010', 'C1', 'P1', '2026-12-13 10:00:00', 'Satış', 30, 1);"
     "INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, Tutar, yeni) "
     "VALUES ('1000000010', 'C1', 'P2', '2026-12-13 10:00:00', 'Satış', 45, 1);",
     2,
     "INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, Tutar, Tablet2) "
     "VALUES ('1000000010', 'C9', 'P9', '2026-11-02 09:00:00', 'Satış', 99, 1);",
     "DigerId='1000000010'", said<transfer::JournalUpload, &transfer::JournalUpload::run>},
    {"StagedLines", "Tablet.mdb", "Datam", false, "Plasiyer.mdb", "Plasiyer", "Diger", "1000000011",
     "INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, Tutar, Miktar, yeni) "
     "VALUES ('1000000011', 'C1', 'P1', '2026-12-13 10:00:00', 'Nakit', 30, 0, 1);"
     "INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, Tutar, Miktar, yeni) "
     "VALUES ('1000000011', 'C1', 'P2', '2026-12-13 10:00:00', 'Satış', 45, 3, 1);",
     2,
     "INSERT INTO Plasiyer (CariHarKod, StokHarKod, Tarih, Diger, durum, Tutar, Miktar, Yeni, Plasiyer) "
     "VALUES ('C9', 'P1', '2026-11-02 09:00:00', '1000000011', 'Satış', 99, 1, 1, 'Plasiyer4');",
     "Diger='1000000011'", said<transfer::SalesmanUpload, &transfer::SalesmanUpload::stageLines>},
    {"SalesmanCards", "Cari.mdb", "CariKartlar", false, "Cari.mdb", "CariKartlar", "CariKod", "Y1",
     "INSERT INTO CariKartlar (CariKod, Unvan, Adres1, Borc, Bakiye, yeni) VALUES ('Y1', 'Yeni Müşteri', 'Çarşı', 30, 30, 1);"
     "INSERT INTO CariKartlar (CariKod, Unvan, yeni) VALUES ('Y2', 'İkinci', 1);",
     1, "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('Y1', 'Başka Biri');", "CariKod='Y1'",
     said<transfer::SalesmanUpload, &transfer::SalesmanUpload::sendCards>},
};

// SQL on a data file as another program writes it.
void rawWrite(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    db::registerJetFunctions(db);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString why = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why.toStdString();
}

class RowKeysTest : public TransferFixture, public ::testing::WithParamInterface<Upload>
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
        company().addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 0);
        company().addProduct(QStringLiteral("P2"), QStringLiteral("İki"), 10, 0);
        rawWrite(tabletFile(QString::fromLatin1(GetParam().tabletFile)), QString::fromUtf8(GetParam().rows));
    }
    QString far() const
    {
        return GetParam().exchange ? company().exchangeFile(QString::fromLatin1(GetParam().farFile))
                                   : company().file(QString::fromLatin1(GetParam().farFile));
    }
    // The far rows of the posting, each as it is held, sorted: what "every row there once" compares.
    QStringList farRows() const
    {
        return rowsOf(far(), QString::fromLatin1(GetParam().farTable)).filter(QString::fromLatin1(GetParam().id));
    }
    int unsent(const QString &folder) const
    {
        return valueOf(folder + QString::fromLatin1(GetParam().tabletFile),
                       QStringLiteral("Select Count(*) From [%1] Where Yeni=1")
                           .arg(QString::fromLatin1(GetParam().tabletTable)))
            .toInt();
    }
    QString run(const transfer::TransferPaths &at = {}, const QString &terminal = QStringLiteral("1")) const
    {
        return GetParam().run(at, terminal);
    }
    // The tablet's folder as it is now, kept aside (a backup, or the copy that sets up another tablet).
    QString keep(const QString &name, bool withIdentity = true) const
    {
        const QString to = home.path() + QStringLiteral("/") + name;
        copyTree(QDir(tabletFolder()).absolutePath(), to);
        if (!withIdentity)
            QFile::remove(to + QStringLiteral("/.velmaris-kimlik"));
        return to;
    }
    void restore(const QString &from) const
    {
        QDir(tabletFolder()).removeRecursively();
        copyTree(from, tabletFolder());
    }
};

// Rows that share the posting's identifier are two rows there, never one; a folder restored from a copy taken
// before they went up offers them again, and the far side takes neither a second time: they are only marked.
TEST_P(RowKeysTest, ARestoredFolderSendsItsRowsOnceAndRowsSharingAnIdentifierAreNeverMerged)
{
    const QString backup = keep(QStringLiteral("backup"));
    EXPECT_EQ(run(), QString());
    const QStringList sent = farRows();
    ASSERT_EQ(sent.size(), GetParam().sharing) << sent.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(unsent(tabletFolder()), 0);

    restore(backup);
    ASSERT_EQ(unsent(tabletFolder()), 2);
    EXPECT_EQ(run(), QString());
    EXPECT_EQ(farRows(), sent) << difference(farRows(), sent).toStdString();
    EXPECT_EQ(unsent(tabletFolder()), 0);
}

// A folder copied whole (without its identity file, as a second tablet under another number is set up) while its
// rows were unsent: whichever of the two sends them first, the other only marks them.
TEST_P(RowKeysTest, ACopiedFolderWithUnsentRowsSendsThemOnceWhicheverSends)
{
    const QString copy = keep(QStringLiteral("TabletCopy"), false);
    transfer::TransferPaths second;
    second.LocalPath = QStringLiteral("C:\\TabletCopy\\");
    ASSERT_EQ(QDir(transfer::transferPath(transfer::PathKind::LocalFile, second)).absolutePath(),
              QDir(copy).absolutePath());

    EXPECT_EQ(run(second, QStringLiteral("2")), QString());
    const QStringList sent = farRows();
    ASSERT_EQ(sent.size(), GetParam().sharing);
    EXPECT_EQ(run(), QString());
    EXPECT_EQ(farRows(), sent) << difference(farRows(), sent).toStdString();
    EXPECT_EQ(unsent(tabletFolder()), 0);
    EXPECT_EQ(unsent(copy + QStringLiteral("/")), 0);
}

// The far side holds the key of the first row for a row of another content (another folder drew the same number,
// or the row changed since): the row is neither sent nor marked, and said by its identifier; the other row goes.
TEST_P(RowKeysTest, AnotherRowUnderTheKeyLeavesTheRowUnsentAndSaid)
{
    rawWrite(far(), QString::fromUtf8(GetParam().another));
    for (int round = 1; round <= 2; ++round) {
        const QString said = run();
        EXPECT_TRUE(
            said.contains(QStringLiteral("'%1' Numaralı Satır Gönderilmedi").arg(QString::fromLatin1(GetParam().id))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Bu Numarayla Başka Bir Satır Var"))) << said.toStdString();
        EXPECT_GE(unsent(tabletFolder()), 1) << "round " << round;
        // The far side's row stays alone under its key: the row was not added beside it.
        EXPECT_EQ(valueOf(far(),
                          QStringLiteral("Select Count(*) From [%1] Where %2")
                              .arg(QString::fromLatin1(GetParam().farTable), QString::fromUtf8(GetParam().firstKey)))
                      .toInt(),
                  1)
            << "round " << round;
    }
}

// Two rows of one posting alike in all they hold (a product sold twice on one line's identifier) are two rows there:
// the far row the upload wrote for the first stands for it alone.
TEST_P(RowKeysTest, TwoRowsAlikeAreBothSent)
{
    const QString table = QString::fromLatin1(GetParam().tabletTable);
    tablet(QString::fromLatin1(GetParam().tabletFile),
           QStringLiteral("Insert Into [%1] Select * From [%1] Where rowid=(Select Min(rowid) From [%1] Where Yeni=1)")
               .arg(table));
    EXPECT_EQ(run(), QString());
    EXPECT_EQ(unsent(tabletFolder()), 0);
    EXPECT_EQ(farRows().size(), GetParam().sharing + 1) << farRows().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Uploads, RowKeysTest, ::testing::ValuesIn(kUploads), support::CaseNamed());

// The normal upload's account and stock phases of a tablet.
void sendAccountsAndStock(const transfer::TransferPaths &paths, const QString &terminal)
{
    transfer::CustomerAccountUpload(paths, transfer::Terminal(terminal)).run();
    transfer::StockSerialUpload(paths, transfer::Terminal(terminal)).run();
}

TEST(RowKeysCrashChild, DiesAtTheNthWrite)
{
    const QString folder = TransferFixture::crashChildFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    sendAccountsAndStock(TransferFixture::pathsUnder(folder), QStringLiteral("1"));
}

class CopiedAfterAKillTest : public TransferFixture
{
protected:
    static QStringList company(const QString &folder)
    {
        using transfer::PathKind;
        return rowsOfTables(folder, {{PathKind::CompanyFile, "Cari.mdb", "CariKartlar"},
                                     {PathKind::CompanyFile, "Cari.mdb", "CariHareket"},
                                     {PathKind::CompanyFile, "Stok.mdb", "StokKartlar"},
                                     {PathKind::CompanyFile, "Stok.mdb", "StokHareket"},
                                     {PathKind::CompanyFile, "SeriNo.mdb", "SeriNo"}});
    }
    static int unsent(const QString &tablet)
    {
        int rows = 0;
        for (const auto &[file, table] : {std::pair{"Cari.mdb", "CariHareket"}, std::pair{"Stok.mdb", "StokHareket"},
                                          std::pair{"SeriNo.mdb", "SeriNo"}})
            rows += valueOf(tablet + QString::fromLatin1(file),
                            QStringLiteral("Select Count(*) From %1 Where Yeni=1").arg(QString::fromLatin1(table)))
                        .toInt();
        return rows;
    }
};

// The first tablet killed at any write of its upload (right after a central commit among them), its folder then
// copied whole, without its identity, to set up a second tablet under another number: the copy sends first, the
// first tablet after it, and the company holds every row once, its cards and stock totals those of its movements,
// as after one clean run.
TEST_F(CopiedAfterAKillTest, EveryRowReachesTheCompanyOnce)
{
    seedTablet();
    TransferFixture::company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    TransferFixture::company().addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 0);
    TransferFixture::company().addProduct(QStringLiteral("P2"), QStringLiteral("İki"), 10, 0);
    for (const Upload &upload : {kUploads[0], kUploads[1], kUploads[2]})
        rawWrite(tabletFile(QString::fromLatin1(upload.tabletFile)), QString::fromUtf8(upload.rows));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QString clean = cleanRun(
        work.path(), [](const QString &folder) { sendAccountsAndStock(pathsUnder(folder), QStringLiteral("1")); },
        writes);
    const QStringList expected = company(clean);
    ASSERT_EQ(unsent(pathsUnder(clean).LocalPath), 0);
    const auto copyThenFirst = [&](const QString &folder, int n) {
        transfer::TransferPaths copy = pathsUnder(folder);
        copy.LocalPath = folder + QStringLiteral("/TabletCopy/");
        copyTree(folder + QStringLiteral("/TabletData"), folder + QStringLiteral("/TabletCopy"));
        QFile::remove(copy.LocalPath + QStringLiteral(".velmaris-kimlik"));
        sendAccountsAndStock(copy, QStringLiteral("2"));
        sendAccountsAndStock(pathsUnder(folder), QStringLiteral("1"));
        EXPECT_EQ(difference(company(folder), expected).toStdString(), std::string()) << "killed at " << n;
        EXPECT_EQ(unsent(copy.LocalPath), 0) << "killed at " << n;
        EXPECT_EQ(unsent(pathsUnder(folder).LocalPath), 0) << "killed at " << n;
    };
    const QString child = QStringLiteral("RowKeysCrashChild.DiesAtTheNthWrite");
    killAtEveryWrite(work.path(), writes, child, copyThenFirst);
    // A kill at a sync of a commit: right after a central commit, before the tablet's, among them.
    const long syncs = killAtEverySync(
        work.path(), [](const QString &folder) { sendAccountsAndStock(pathsUnder(folder), QStringLiteral("1")); },
        child, copyThenFirst);
    EXPECT_GT(syncs, 6);
}

// Each key's look-up goes through an index of the far file's template, on the key's identifier.
TEST(RowKeysTemplates, EveryKeysIdentifierIsIndexedInItsTemplate)
{
    const QString folder = QStringLiteral(VR_BIN_DIR);
    const std::pair<const transfer::PostingKey *, const char *> keys[] = {
        {&transfer::postingKeys::kSharedJournal, "Tablet.mdb"},
        {&transfer::postingKeys::kCustomerMovements, "Cari.mdb"},
        {&transfer::postingKeys::kStockMovements, "Stok.mdb"},
        {&transfer::postingKeys::kSerials, "SeriNo.mdb"},
        {&transfer::postingKeys::kInvoiceHeaders, "Fatura.mdb"},
        {&transfer::postingKeys::kInvoiceLines, "Fatura.mdb"},
        {&transfer::postingKeys::kStagedLines, "Plasiyer.mdb"},
        {&transfer::postingKeys::kSalesmanCards, "Cari.mdb"}};
    for (const auto &[key, file] : keys) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(file)).constData(), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *info = nullptr;
        const QByteArray sql = "PRAGMA index_info(" + transfer::FarRows::indexName(*key).toUtf8() + ")";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &info, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(info), SQLITE_ROW)
            << file << " lacks " << qPrintable(transfer::FarRows::indexName(*key));
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 2))), key->key.first());
        sqlite3_finalize(info);
        sqlite3_close(db);
    }
}

} // namespace
