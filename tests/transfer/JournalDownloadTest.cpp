#include "transfer/routines/JournalDownload.h"

#include "TransferFixture.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/engine/WriteObserver.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/files/FileCode.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/walk/RowBatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <stdexcept>
#include <utility>

namespace {

class JournalDownloadTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
    }
    QString shared() const { return company().exchangeFile(QStringLiteral("Tablet.mdb")); }
    QString journal() const { return tabletFile(QStringLiteral("Tablet.mdb")); }
    void journalLine(const QString &id, double tutar) const
    {
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar) VALUES (?, 'P1', 'Satış', ?)"),
               {id, tutar});
    }
    void centralMovement(const QString &code, double borc, double alacak, const QString &bilgi2, const QString &id,
                         int yeni = 1, int server = 1) const
    {
        company().execute(QStringLiteral("Cari.mdb"),
                          QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, Bilgi2, DigerId, yeni, "
                                         "Server, Aciklama, Unvan, Tarih) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, 'Merkez açıklama', 'Merkez unvan', Now())"),
                          {code, borc, alacak, bilgi2, id, yeni, server});
    }
    qint64 count(const QString &file, const QString &where, const QVariantList &params = {}) const
    {
        return valueOf(file, QStringLiteral("Select Count(*) From ") + where, params).toLongLong();
    }
    QVariant field(const QString &file, const QString &what, const QVariantList &params = {}) const
    {
        return valueOf(file, QStringLiteral("Select ") + what, params);
    }
    // A second tablet under the same home, sharing the central folder.
    transfer::TransferPaths secondTablet() const
    {
        transfer::TransferPaths second = paths();
        second.LocalPath = home.path() + QStringLiteral("/Tablet2/");
        QDir().mkpath(second.LocalPath);
        for (const char *name : {"Cari.mdb", "Stok.mdb", "Tablet.mdb", "Fatura.mdb"})
            db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                         second.LocalPath + QString::fromLatin1(name), 0600);
        return second;
    }
};

TEST_F(JournalDownloadTest, OneRowOfEachKindReachesTheTablet)
{
    const CentralCompany &central = company();
    const QString cari = central.file(QStringLiteral("Cari.mdb"));
    // Line deletion: one posting wrote two movements and a line.
    journalLine(QStringLiteral("D'1"), 10);
    for (int k = 0; k < 2; ++k)
        tablet(QStringLiteral("Cari.mdb"),
               QStringLiteral("INSERT INTO CariHareket (CariHarKod, DigerId, Borc) "
                              "VALUES ('C1', ?, 10)"),
               {QStringLiteral("D'1")});
    central.addExchangeRow(QStringLiteral("D'1"), QStringLiteral("Satır Sil"), {}, {1});
    // Two corrections of 40 on a line of 100.
    journalLine(QStringLiteral("C'1"), 100);
    central.addExchangeRow(QStringLiteral("C'1"), {}, QStringLiteral("Düzelt"), {1}, 40);
    central.addExchangeRow(QStringLiteral("C'1"), {}, QStringLiteral("Düzelt"), {1}, 40);
    central.addExchangeRow(QStringLiteral("NOPE"), {}, QStringLiteral("Düzelt"), {1}, 40);
    // New rows: another tablet's line, a debit row, one the tablet has, one without a kind.
    central.addExchangeRow(QStringLiteral("2'01"), QStringLiteral("P1"), QStringLiteral("Satış"), {1, 3}, 30);
    central.addExchangeRow(QStringLiteral("B1"), {}, QStringLiteral("Borç"), {1});
    central.execute(QStringLiteral("Tablet.mdb"), QStringLiteral("UPDATE Datam SET Tahsilat=250 WHERE DigerId='B1'"));
    journalLine(QStringLiteral("K1"), 5);
    central.addExchangeRow(QStringLiteral("K1"), QStringLiteral("P1"), QStringLiteral("Satış"), {1}, 99);
    central.execute(
        QStringLiteral("Tablet.mdb"),
        QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tablet1) VALUES ('U1', NULL, NULL, 1)"));
    // Not for this tablet, and one no tablet waits for.
    central.addExchangeRow(QStringLiteral("X3"), QStringLiteral("P1"), QStringLiteral("Satış"), {3});
    central.addExchangeRow(QStringLiteral("Z0"), QStringLiteral("P1"), QStringLiteral("Satış"), {});
    // Central movements: the new row's own, one linked to it, and those entered centrally for the tablets.
    central.addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez adı"), 50, 0, QStringLiteral("Merkez grup"));
    central.addCustomer(QStringLiteral("C2"), QStringLiteral("Kullanılmıyor"));
    central.execute(QStringLiteral("Cari.mdb"),
                    QStringLiteral("UPDATE CariKartlar SET HesKullan=True WHERE CariKod='C2'"));
    centralMovement(QStringLiteral("C1"), 30, 0, {}, QStringLiteral("2'01"), 1, 0);
    central.addMovementForTablet(QStringLiteral("C1"), 0, 5, QStringLiteral("2'01"));
    centralMovement(QStringLiteral("C1"), 0, 0, QStringLiteral("Tahsilat"), QStringLiteral("M1"));
    centralMovement(QStringLiteral("C1"), 80, 0, QStringLiteral("Satış"), QStringLiteral("M2"));
    centralMovement(QStringLiteral("=100"), 80, 0, {}, QStringLiteral("M3"));
    centralMovement(QStringLiteral("C1"), 80, 0, {}, QStringLiteral("M4"), 1, 0);
    centralMovement(QStringLiteral("C1"), 80, 0, {}, QStringLiteral("M5"), 0, 1);
    // Cards: the tablet's own copy keeps its names.
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup) "
                                                      "VALUES ('c1', 'Tablet adı', 'Tablet grup')"));
    tablet(QStringLiteral("Cari.mdb"),
           QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('C2', 'Eski')"));
    central.addProduct(QStringLiteral("P'1"), QStringLiteral("Merkez ürün"), 10, 4);
    central.execute(QStringLiteral("Stok.mdb"), QStringLiteral("UPDATE StokKartlar SET Fiyat=9"));
    central.addProduct(QStringLiteral("GIZLI"), QStringLiteral("Gizli"));
    central.execute(QStringLiteral("Stok.mdb"),
                    QStringLiteral("UPDATE StokKartlar SET StokGizle=1 WHERE StokKod='GIZLI'"));
    tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat) "
                                                      "VALUES ('P''1', 'Tablet ürün', 1)"));

    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("1")));
    download.run();
    EXPECT_FALSE(download.phaseFailed());
    EXPECT_EQ(download.rowsFailed(), 0);

    // Deletion: the first movement and the line.
    EXPECT_EQ(count(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("CariHareket Where DigerId=?"),
                    {QStringLiteral("D'1")}),
              1);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId=?"), {QStringLiteral("D'1")}), 0);
    // Corrections: 100 -> 60 -> 20.
    EXPECT_EQ(field(journal(), QStringLiteral("Tutar From Datam Where DigerId=?"), {QStringLiteral("C'1")}).toDouble(),
              20);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId='NOPE'")), 0);
    // New rows.
    EXPECT_EQ(field(journal(),
                    QStringLiteral("Tutar & '|' & yeni & Sube & Tablet1 & Tablet3 From Datam Where DigerId=?"),
                    {QStringLiteral("2'01")})
                  .toString(),
              QStringLiteral("30|0X01"));
    EXPECT_EQ(field(journal(), QStringLiteral("Tutar & '|' & Tahsilat From Datam Where DigerId='B1'")).toString(),
              QStringLiteral("250|0"));
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId='K1' And Tutar=5")), 1);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId='U1' And Sube='X'")), 1);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId='X3' Or DigerId='Z0'")), 0);
    // The central movements of the new row were marked taken, the linked one too.
    EXPECT_EQ(count(cari, QStringLiteral("CariHareket Where (DigerId=? Or SeriNoDiger=?) And yeni=1"),
                    {QStringLiteral("2'01"), QStringLiteral("2'01")}),
              0);
    // The shared journal: taken rows no tablet waits for are gone; 2'01 and X3 wait for tablet 3.
    EXPECT_EQ(rowsOf(shared(), QStringLiteral("Datam"), {}).size(), 2);
    EXPECT_EQ(count(shared(), QStringLiteral("Datam Where Tablet1=1")), 0);
    // Central movements as "T" lines.
    EXPECT_EQ(field(journal(), QStringLiteral("Tutar & '|' & Tahsilat & '|' & Plasiyer & '|' & CariKod & '|' & StokAd "
                                              "From Datam Where DigerId='TM1'"))
                  .toString(),
              QStringLiteral("0|0|Dorvika1|C1|Merkez açıklama"));
    EXPECT_EQ(field(journal(), QStringLiteral("Tutar & '|' & Tahsilat & '|' & CariAd From Datam Where DigerId='TM2'"))
                  .toString(),
              QStringLiteral("80|0|Merkez unvan"));
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId In ('TM3', 'TM4', 'TM5', 'T2''01', 'T')")), 0);
    EXPECT_EQ(count(cari, QStringLiteral("CariHareket Where DigerId In ('M1', 'M2') And yeni=0")), 2);
    // Cards.
    EXPECT_EQ(field(tabletFile(QStringLiteral("Cari.mdb")),
                    QStringLiteral("Unvan & '|' & Gurup & '|' & Borc From CariKartlar Where CariKod='C1'"))
                  .toString(),
              QStringLiteral("Tablet adı|Tablet grup|50"));
    EXPECT_EQ(field(tabletFile(QStringLiteral("Cari.mdb")), QStringLiteral("Unvan From CariKartlar Where CariKod='C2'"))
                  .toString(),
              QStringLiteral("Eski"));
    EXPECT_EQ(field(tabletFile(QStringLiteral("Stok.mdb")),
                    QStringLiteral("StokAdi & '|' & Fiyat & '|' & KalanB From StokKartlar Where StokKod=?"),
                    {QStringLiteral("P'1")})
                  .toString(),
              QStringLiteral("Tablet ürün|9|6"));
    EXPECT_EQ(count(tabletFile(QStringLiteral("Stok.mdb")), QStringLiteral("StokKartlar Where StokKod='GIZLI'")), 0);

    // A second download takes nothing again.
    const QStringList before = rowsOf(journal(), QStringLiteral("Datam"));
    transfer::JournalDownload(paths(), transfer::Terminal(QStringLiteral("1"))).run();
    EXPECT_EQ(rowsOf(journal(), QStringLiteral("Datam")), before);
}

TEST_F(JournalDownloadTest, TwoTabletsExchangeALineThroughTheSharedJournal)
{
    journalLine(QStringLiteral("1'0001"), 42);
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("UPDATE Datam SET yeni=1"));
    ASSERT_TRUE(transfer::JournalUpload(paths(), transfer::Terminal(QStringLiteral("1"))).run());

    const transfer::TransferPaths second = secondTablet();
    ASSERT_TRUE(transfer::JournalUpload(second, transfer::Terminal(QStringLiteral("2"))).run());
    transfer::JournalDownload(second, transfer::Terminal(QStringLiteral("2"))).run();
    const QString journal2 = second.LocalPath + QStringLiteral("Tablet.mdb");
    EXPECT_EQ(field(journal2, QStringLiteral("Tutar & '|' & yeni & Sube From Datam Where DigerId=?"),
                    {QStringLiteral("1'0001")})
                  .toString(),
              QStringLiteral("42|0X"));
    EXPECT_EQ(field(shared(), QStringLiteral("Tablet1 & Tablet2 & Tablet3 & Tablet4 & Tablet5 From Datam")).toString(),
              QStringLiteral("00111"));

    // The central side clears the tablets that do not exist: the next download purges the row.
    company().clearAbsentTablets({1, 2});
    transfer::JournalDownload(second, transfer::Terminal(QStringLiteral("2"))).run();
    EXPECT_EQ(count(shared(), QStringLiteral("Datam")), 0);
    EXPECT_EQ(count(journal2, QStringLiteral("Datam")), 1);
}

TEST_F(JournalDownloadTest, WithoutASharedJournalTheCentralMovementsStillArrive)
{
    ASSERT_TRUE(QFile::remove(shared()));
    centralMovement(QStringLiteral("C1"), 0, 15, {}, QStringLiteral("M1"));
    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("4")));
    download.run();
    EXPECT_FALSE(download.phaseFailed());
    EXPECT_EQ(field(journal(), QStringLiteral("Tahsilat & Plasiyer From Datam Where DigerId='TM1'")).toString(),
              QStringLiteral("15Dorvika4"));
}

// A correction is taken off once however many alike the central side sends: a second correction of the same line
// and amount, added after the first was taken and purged (so that it gets the first one's place in the table), is
// taken off too, and nothing of either is left behind.
TEST_F(JournalDownloadTest, AnIdenticalSecondCorrectionIsTakenOffToo)
{
    journalLine(QStringLiteral("261"), 100);
    const auto tutar = [&] {
        return field(journal(), QStringLiteral("Tutar From Datam Where DigerId='261'")).toDouble();
    };
    company().addExchangeRow(QStringLiteral("261"), {}, QStringLiteral("Düzelt"), {1}, 10);
    transfer::JournalDownload first(paths(), transfer::Terminal(QStringLiteral("1")));
    first.run();
    EXPECT_EQ(first.correctionsTaken(), 1);
    EXPECT_EQ(first.rowsPurged(), 1);
    EXPECT_EQ(tutar(), 90);
    // The shared journal is empty again: the next row is given the first one's rowid.
    EXPECT_EQ(count(shared(), QStringLiteral("Datam")), 0);

    company().addExchangeRow(QStringLiteral("261"), {}, QStringLiteral("Düzelt"), {1}, 10);
    transfer::JournalDownload second(paths(), transfer::Terminal(QStringLiteral("1")));
    second.run();
    EXPECT_EQ(second.correctionsTaken(), 1);
    EXPECT_EQ(tutar(), 80);
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

// A deletion or a correction is taken only once its line is there, or when its line will not come: it waits for a
// line that a shared row still brings to this tablet (one that comes in the same run, or one whose row failed and
// comes with the next run), and a line that only another tablet gets, or none, does not hold it up.
TEST_F(JournalDownloadTest, AChangeOfALineWaitsForTheLineThatIsStillToCome)
{
    struct Case
    {
        const char *line;   // its DigerId
        const char *kind;   // the change: "Satır Sil", or "Düzelt" taking 40 off
        QList<int> lineFor; // the tablets the line's row is addressed to; none: no such row
        bool lineFails;     // the line's row fails in the first run
        const char *first;  // the line on the tablet after each run: how many, and their Tutar
        bool changeWaits;   // after the first run, the change still waits for the tablet
        const char *second;
    };
    // clang-format off
    const Case cases[] = {
        // a line that comes in the same run
        {"SAME-DEL", "Satır Sil", {1, 3}, false, "0:",   false, "0:"},
        {"SAME-COR", "Düzelt",    {1, 3}, false, "1:60", false, "1:60"},
        // a line whose row failed: it comes with the next run
        {"FAIL-DEL", "Satır Sil", {1, 3}, true,  "0:",   true,  "0:"},
        {"FAIL-COR", "Düzelt",    {1, 3}, true,  "0:",   true,  "1:60"},
        // a line only another tablet gets, and one that no row brings
        {"ELSE-DEL", "Satır Sil", {3},    false, "0:",   false, "0:"},
        {"ELSE-COR", "Düzelt",    {3},    false, "0:",   false, "0:"},
        {"NONE-DEL", "Satır Sil", {},     false, "0:",   false, "0:"},
        {"NONE-COR", "Düzelt",    {},     false, "0:",   false, "0:"},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString id = QString::fromLatin1(c.line);
        const QString kind = QString::fromUtf8(c.kind);
        if (!c.lineFor.isEmpty())
            company().addExchangeRow(id, QStringLiteral("P1"), QStringLiteral("Satış"), c.lineFor, 100);
        // The line's own movement: the rows that fail are those that write the company's accounts.
        if (c.lineFails)
            company().execute(QStringLiteral("Cari.mdb"),
                              QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                             "VALUES ('C1', 100, ?, 1, 0)"),
                              {id});
        if (kind == QStringLiteral("Düzelt"))
            company().addExchangeRow(id, {}, kind, {1}, 40);
        else
            company().addExchangeRow(id, kind, {}, {1});
    }
    const auto check = [&](bool firstRun) {
        for (const Case &c : cases) {
            const QString id = QString::fromLatin1(c.line);
            const QString kind = QString::fromUtf8(c.kind);
            const char *after = firstRun ? " after the first run" : " after the second run";
            EXPECT_EQ(field(journal(), QStringLiteral("Count(*) & ':' & Sum(Tutar) From Datam Where DigerId=?"), {id})
                          .toString(),
                      QString::fromUtf8(firstRun ? c.first : c.second))
                << c.line << after;
            EXPECT_EQ(count(shared(), QStringLiteral("Datam Where DigerId=? And Tablet1=1 And (StokKod=? Or Durum=?)"),
                            {id, kind, kind}),
                      firstRun && c.changeWaits ? 1 : 0)
                << c.line << after;
        }
    };

    // A unit that writes the company's accounts fails.
    bool wroteCentral = false;
    std::optional<db::WriteObserverForTests> centralWrites;
    centralWrites.emplace([&](db::Connection &connection, const QString &file) {
        if (transfer::RowBatch::rowRunning() && connection.transactionDepth() >= 1
            && QFileInfo(file).fileName() == QStringLiteral("01Cari.mdb"))
            wroteCentral = true;
    });
    std::optional<transfer::RowBatch::RowCheckForTests> refusing;
    refusing.emplace([&] {
        if (std::exchange(wroteCentral, false))
            throw std::runtime_error("refused");
    });
    transfer::JournalDownload first(paths(), transfer::Terminal(QStringLiteral("1")));
    first.run();
    refusing.reset();
    centralWrites.reset();
    EXPECT_EQ(first.rowsFailed(), 2);
    // A change that waits is not counted as taken.
    EXPECT_EQ(first.deletionsTaken(), 3);
    EXPECT_EQ(first.correctionsTaken(), 3);
    check(true);

    transfer::JournalDownload second(paths(), transfer::Terminal(QStringLiteral("1")));
    second.run();
    EXPECT_FALSE(second.failures().failed()) << second.failures().message().toStdString();
    check(false);
    EXPECT_EQ(count(shared(), QStringLiteral("Datam Where Tablet1=1")), 0);
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

// A row that fails undoes the batch it ran in, and the batch's rows run again: each walk counts what it did once,
// the rows that wait included, and the upload counts each line it copied once.
TEST_F(JournalDownloadTest, ARowThatFailsRunsItsBatchAgainAndEveryCountIsOfWhatWasDone)
{
    const db::TriggersAllowedForTests refusals({"refuseMark", "refuseDelete", "refuseLine"});
    const auto refuse = [](const QString &file, const char *trigger) {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, trigger, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    };
    // The line L fails, so that its deletion waits; the deletion of DBAD fails after it, DX's is taken.
    company().addExchangeRow(QStringLiteral("L"), QStringLiteral("P1"), QStringLiteral("Satış"), {1}, 100);
    for (const char *id : {"L", "DBAD", "DX"})
        company().addExchangeRow(QString::fromLatin1(id), QStringLiteral("Satır Sil"), {}, {1});
    // Rows no tablet waits for: PBAD cannot be deleted.
    for (const char *id : {"P1", "PBAD", "P2"})
        company().addExchangeRow(QString::fromLatin1(id), QStringLiteral("P1"), QStringLiteral("Satış"), {}, 5);
    for (const char *id : {"T1", "TBAD", "T2"})
        centralMovement(QStringLiteral("C1"), 10, 0, {}, QString::fromLatin1(id));
    refuse(shared(), "CREATE TRIGGER refuseMark BEFORE UPDATE ON Datam WHEN OLD.DigerId IN ('L', 'DBAD') "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    refuse(shared(), "CREATE TRIGGER refuseDelete BEFORE DELETE ON Datam WHEN OLD.DigerId='PBAD' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    refuse(company().file(QStringLiteral("Cari.mdb")),
           "CREATE TRIGGER refuseMark BEFORE UPDATE ON CariHareket WHEN OLD.DigerId='TBAD' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Lines of the tablet for the upload: the middle one the shared journal refuses.
    for (const char *id : {"U1", "UBAD", "U2"})
        journalLine(QString::fromLatin1(id), 7);
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("UPDATE Datam SET yeni=1"));
    refuse(shared(), "CREATE TRIGGER refuseLine BEFORE INSERT ON Datam WHEN NEW.DigerId='UBAD' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    transfer::JournalUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
    upload.run();
    EXPECT_EQ(upload.linesCopied(), 2);
    EXPECT_EQ(count(shared(), QStringLiteral("Datam Where DigerId In ('U1', 'U2', 'UBAD')")), 2);

    const qint64 sharedRows = count(shared(), QStringLiteral("Datam"));
    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("1")));
    download.run();
    EXPECT_EQ(download.rowsFailed(), 4); // L, DBAD, PBAD, TBAD
    EXPECT_EQ(download.deletionsTaken(), 1);
    EXPECT_EQ(count(shared(), QStringLiteral("Datam Where DigerId='DX' And Tablet1=1")), 0);
    EXPECT_EQ(download.rowsPurged(), sharedRows - count(shared(), QStringLiteral("Datam")));
    EXPECT_EQ(count(shared(), QStringLiteral("Datam Where DigerId='PBAD'")), 1);
    EXPECT_EQ(download.movementsTaken(), 2);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId In ('TT1', 'TT2', 'TTBAD')")), 2);
}

} // namespace
