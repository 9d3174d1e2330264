#include "EntryFixture.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "FaultTrigger.h"
#include "SqliteRows.h"

#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScriptedMessages.h"
#include "sales/JournalLineActions.h"
#include "core/posting/LineCancellation.h"
#include "sales/OkButton.h"
#include "sales/PostingScreen.h"
#include "shell/Form1.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using shell::Form1;

// Readable failures for the texts compared below.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 15, 30));

// The entry line open for "Kemal" (K1, 400 debit and 200 credit) on "Elma" (E1: ten received, purchase price 30),
// with an older open amount of 70 on 2026-12-01; lines are posted through OK and cancelled or corrected through
// the journal list's buttons.
class LineEdits : public EntryFixture
{
public:
    Form1 &ready()
    {
        Form1 &f = entryLine();
        sql(file("Stok.mdb"), "UPDATE StokKartlar SET GirenMik=10, KalanB=10, gFiyat=30, Maliyet=30, Fiyat=100 "
                              "WHERE StokKod='E1'");
        sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc=400, Alacak=200, Bakiye=200, Hesap='Borç' "
                              "WHERE CariKod='K1'");
        sql(file("Cari.mdb"), "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) "
                              "VALUES ('K1', '2026-12-01 00:00:00', 70)");
        io::Clock::setFixed(kNow);
        f.TerminalNo = QStringLiteral("01");
        f.CurrentCariKod = QStringLiteral("K1");
        return f;
    }
    QString post(const QString &price, const QString &quantity, const QStringList &serials = {})
    {
        window->List1->addItems(serials);
        window->Text2.at(0)->setText(price);
        window->Text2.at(1)->setText(quantity);
        window->okButton().Command2_Click();
        return window->CurrentDigerId;
    }
    // The journal list on the customer's lines, standing on the given one.
    void chooseLine(const QString &digerId)
    {
        window->HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=?"),
                                             {QStringLiteral("K1")});
        window->HareketData->Refresh();
        ASSERT_TRUE(window->HareketData->Recordset()->FindFirst(QStringLiteral("DigerId='%1'").arg(digerId)));
    }
    // Answers Yes to the question, then OK to each box that follows.
    void cancel(const QString &digerId, int boxesAfter = 0)
    {
        chooseLine(digerId);
        window->Command2->setText(QStringLiteral("Satır Sil"));
        messages().answer(ui::vbYes);
        for (int i = 0; i < boxesAfter; ++i)
            messages().answer(ui::vbOK);
        window->okButton().Command2_Click();
    }
    void correct(const QString &digerId, const QString &price, const QString &quantity, int boxesAfter = 0)
    {
        for (int i = 0; i < boxesAfter; ++i)
            messages().answer(ui::vbOK);
        chooseLine(digerId);
        window->Command3->setText(QStringLiteral("Düzeltme"));
        window->journalLineActions().Command3_Click();
        ASSERT_EQ(window->CorrectionDigerId, digerId);
        window->Text2.at(0)->setText(price);
        window->Text2.at(1)->setText(quantity);
        window->okButton().Command2_Click();
    }
    QString cari(const char *query) const { return firstRowText(file("Cari.mdb"), QString::fromUtf8(query)); }
    QString stok(const char *query) const { return firstRowText(file("Stok.mdb"), QString::fromUtf8(query)); }
    QString tablet(const QString &query) const { return firstRowText(file("Tablet.mdb"), query); }
};

TEST_F(LineEdits, CancellingASalePutsEveryFigureBackAndKeepsTheLineMarked)
{
    Form1 &f = ready();
    const QString kept = post(QStringLiteral("100"), QStringLiteral("1"));
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1"), QStringLiteral("SN2")});
    ASSERT_NE(id, kept);
    ASSERT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QStringLiteral("600|200"));
    const QString before = tablet("SELECT StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Kar, SeriNo, yeni FROM Datam "
                                  "WHERE DigerId='" + id + "'");
    const LedgerInvariants ledger(dataFolder());
    cancel(id);

    EXPECT_EQ(cari("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QStringLiteral("500|200|300|Borç"));
    EXPECT_EQ(stok("SELECT CikanMik, CikanTutar, Kar, KalanB, KalanA FROM StokKartlar WHERE StokKod='E1'"),
              QStringLiteral("1|100|110|9|0"));
    EXPECT_EQ(stok(("SELECT count(*) FROM StokHareket WHERE DigerId='" + id + "'").toUtf8()), QStringLiteral("0"));
    EXPECT_EQ(cari(("SELECT count(*) FROM CariHareket WHERE DigerId='" + id + "'").toUtf8()), QStringLiteral("0"));
    EXPECT_EQ(firstRowText(file("SeriNo.mdb"), "SELECT count(*) FROM SeriNo"), QStringLiteral("0"));
    EXPECT_EQ(stok(("SELECT count(*) FROM StokHareket WHERE DigerId='" + kept + "'").toUtf8()), QStringLiteral("1"));
    EXPECT_EQ(cari(("SELECT count(*) FROM CariHareket WHERE DigerId='" + kept + "'").toUtf8()), QStringLiteral("1"));
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QStringLiteral("Iptal"));
    EXPECT_EQ(tablet("SELECT StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Kar, SeriNo, yeni FROM Datam "
                     "WHERE DigerId='" + id + "'"),
              before);
    EXPECT_EQ(cari("SELECT group_concat(VadeTarih || '=' || printf('%g', VadeTutari), ';') FROM (SELECT * FROM \"VadeGün\" "
                   "ORDER BY VadeTarih)"),
              QStringLiteral("2026-12-01 00:00:00=70;2026-12-13 00:00:00=100"));
    EXPECT_EQ(f.Label5->Caption(), QStringLiteral("300,00"));
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(f.Command3->text(), QStringLiteral("Çıkış"));
    EXPECT_EQ(f.HareketGrid->MarqueeStyle(), 3);
    ledger.expectHold();

    // The question answered No changes nothing.
    const FolderSnapshot snapshot(dataFolder());
    chooseLine(kept);
    f.Command2->setText(QStringLiteral("Satır Sil"));
    messages().answer(ui::vbNo);
    f.okButton().Command2_Click();
    EXPECT_EQ(snapshot.firstDifference(FolderSnapshot(dataFolder())), QString());
    EXPECT_FALSE(f.Command2->isEnabled());
}

TEST_F(LineEdits, OnlyALineSentByTheTransferProgramIsRefused)
{
    ready();
    const QString exported = post(QStringLiteral("50"), QStringLiteral("2"));
    const QString sent = post(QStringLiteral("40"), QStringLiteral("1"));
    sql(file("Tablet.mdb"), "UPDATE Datam SET Sube='x' WHERE DigerId='" + exported + "'");
    sql(file("Tablet.mdb"), "UPDATE Datam SET Sube='X' WHERE DigerId='" + sent + "'");
    const FolderSnapshot before(dataFolder());
    messages().clearShown();

    cancel(sent, 1);
    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown().at(1).prompt, QStringLiteral("Veri Aktarımı Yapılmış Silinemez..!"));
    EXPECT_EQ(messages().shown().at(1).style, ui::vbOKOnly);
    // The press leaves OK disabled and the captions as they were.
    EXPECT_EQ(window->BusyState, 2);
    EXPECT_FALSE(window->Command2->isEnabled());
    EXPECT_EQ(window->Command2->text(), QStringLiteral("Satır Sil"));

    cancel(exported);
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + exported + "'"), QStringLiteral("Iptal"));
}

// Lines made as the other postings and the transfer program leave them, cancelled one by one.
struct OtherLine
{
    const char *name;
    const char *durum;
    const char *digerId;     // the journal's; a central line's carries "T"
    const char *movementId;  // its account movements'
    bool stockMovement;
    const char *customer;    // K1's totals afterwards
    const char *pseudo;      // "=100"'s totals afterwards
    const char *product;     // E1's GirenMik|CikanMik afterwards
    const char *journal;     // the journal row's Durum afterwards, "" when it is gone
    const char *dueDates;    // K1's open amounts afterwards
};

class OtherLines : public LineEdits, public ::testing::WithParamInterface<OtherLine>
{
};

TEST_P(OtherLines, EachIsUndoneOnItsOwnCardsAndDays)
{
    const OtherLine &c = GetParam();
    ready();
    sql(file("Cari.mdb"), "DELETE FROM CariKartlar WHERE CariKod='=100'");
    sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap) "
                          "VALUES ('=100', 'Kasa', 300, 0, 300, 'Borç')");
    sql(file("Cari.mdb"), "INSERT INTO \"VadeGün\" (CariKod, VadeTarih, VadeTutari) "
                          "VALUES ('K1', '2026-12-13 00:00:00', 100)");
    const QString id = QString::fromLatin1(c.digerId);
    const QString movement = QString::fromLatin1(c.movementId);
    const QString durum = QString::fromUtf8(c.durum);
    sql(file("Tablet.mdb"), "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Miktar, Tutar, Durum, yeni) "
                            "VALUES ('" + id + "', 'E1', '2026-12-13 09:00:00', 'K1', 3, 30, '" + durum + "', 1)");
    if (c.stockMovement)
        sql(file("Stok.mdb"), "INSERT INTO StokHareket (StokHarKod, Miktar, Tutar, DigerId) VALUES ('E1', 3, 30, '"
                                  + id + "')");
    if (durum == u"Tahsilat") {
        sql(file("Cari.mdb"), "INSERT INTO CariHareket (CariHarKod, Borc, Alacak, Aciklama, DigerId) VALUES "
                              "('K1', 0, 30, 'Nakit Tahsilat', '" + movement + "'), "
                              "('=100', 30, 0, 'Nakit Tahsilat', '" + movement + "')");
    } else if (durum != u"Iptal") {
        const bool sale = durum == u"Satış";
        sql(file("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, Alacak, Aciklama, DigerId) "
                                             "VALUES ('K1', %1, %2, 'Elma %3', '%4')")
                                  .arg(sale ? 30 : 0)
                                  .arg(sale ? 0 : 30)
                                  .arg(durum, movement));
    }

    cancel(id);

    EXPECT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QString::fromUtf8(c.customer));
    EXPECT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='=100'"), QString::fromUtf8(c.pseudo));
    EXPECT_EQ(stok("SELECT GirenMik, CikanMik FROM StokKartlar WHERE StokKod='E1'"), QString::fromUtf8(c.product));
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QString::fromUtf8(c.journal));
    EXPECT_EQ(cari("SELECT group_concat(printf('%g', VadeTutari), ';') FROM (SELECT * FROM \"VadeGün\" WHERE CariKod='K1' "
                   "ORDER BY VadeTarih)"),
              QString::fromUtf8(c.dueDates));
    EXPECT_EQ(cari("SELECT count(*) FROM CariHareket"), QStringLiteral("0"));
    EXPECT_EQ(stok("SELECT count(*) FROM StokHareket"), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherLines,
    ::testing::Values(
        // A cash collection is undone crosswise on both legs; no stock movement, so the row goes.
        OtherLine{"Collection", "Tahsilat", "10000000900", "10000000900", false, "430|200", "300|30", "10|0", "",
                  "70;100"},
        OtherLine{"Purchase", "Alış", "10000000901", "10000000901", true, "430|200", "300|0", "7|0", "Iptal",
                  "70;70"},
        // A return never added to the day, so its cancellation takes nothing off it.
        OtherLine{"Return", "İade", "10000000902", "10000000902", true, "430|200", "300|0", "7|0", "Iptal",
                  "70;100"},
        OtherLine{"AlreadyCancelled", "Iptal", "10000000903", "10000000903", false, "400|200", "300|0", "10|0", "",
                  "70;100"},
        OtherLine{"CentralSale", "Satış", "T1234", "1234", true, "370|200", "300|0", "10|-3", "Iptal", "70;70"}),
    support::CaseNamed());

// Corrections of a sale of 2 × 50 on E1 (received 10, issued 7 before it, purchase price 30 on the movement) for K1.
struct Correction
{
    const char *name;
    const char *before;   // SQL on Stok.mdb after the posting, "" for none
    const char *price;
    const char *quantity;
    const char *product;  // CikanMik|CikanTutar|KalanA|KalanB|Kar
    const char *movement; // Miktar|Tutar|Kar
    const char *customer; // Borc|Alacak|Bakiye|Hesap
};

class Corrections : public LineEdits, public ::testing::WithParamInterface<Correction>
{
};

TEST_P(Corrections, EveryFigureMovesFromTheOldLineToTheNew)
{
    const Correction &c = GetParam();
    Form1 &f = ready();
    sql(file("Stok.mdb"), "UPDATE StokKartlar SET CikanMik=7, KalanB=3 WHERE StokKod='E1'");
    sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc=0, Alacak=90, Bakiye=90, Hesap='Alacak' WHERE CariKod='K1'");
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"));
    if (*c.before)
        sql(file("Stok.mdb"), QString::fromUtf8(c.before));
    const LedgerInvariants ledger(dataFolder());

    correct(id, QString::fromUtf8(c.price), QString::fromUtf8(c.quantity));

    EXPECT_EQ(stok("SELECT CikanMik, CikanTutar, KalanA, KalanB, Kar FROM StokKartlar WHERE StokKod='E1'"),
              QString::fromUtf8(c.product));
    EXPECT_EQ(stok("SELECT Miktar, Tutar, Kar FROM StokHareket"), QString::fromUtf8(c.movement));
    EXPECT_EQ(cari("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QString::fromUtf8(c.customer));
    const QString amount = stok("SELECT Tutar FROM StokHareket");
    EXPECT_EQ(cari("SELECT Borc FROM CariHareket"), amount);
    EXPECT_EQ(tablet("SELECT Fiyat, Miktar, Tutar, Kar FROM Datam"),
              QStringLiteral("%1|%2|%3|%4")
                  .arg(QString::fromUtf8(c.price), QString::fromUtf8(c.quantity), amount,
                       stok("SELECT Kar FROM StokHareket")));
    // The day follows the line, and a later cancellation brings it back to nothing.
    EXPECT_EQ(cari("SELECT VadeTutari FROM \"VadeGün\" WHERE VadeTarih='2026-12-13 00:00:00'"), amount);
    EXPECT_EQ(f.Command3->text(), QStringLiteral("Çıkış"));
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_EQ(f.CorrectionDigerId, QString());
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.HareketData->Recordset()->value(QStringLiteral("DigerId")).toString(), id);
    ledger.expectHold();

    cancel(id);
    EXPECT_EQ(cari("SELECT count(*) FROM \"VadeGün\" WHERE VadeTarih='2026-12-13 00:00:00'"), QStringLiteral("0"));
    EXPECT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QStringLiteral("0|90"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Corrections,
    ::testing::Values(Correction{"ToThree", "", "50", "3", "10|150|0|0|60", "3|150|60", "150|90|60|Borç"},
                      Correction{"ToFive", "", "50", "5", "12|250|2|0|100", "5|250|100", "250|90|160|Borç"},
                      Correction{"NoCost", "UPDATE StokKartlar SET Maliyet=0 WHERE StokKod='E1'", "20", "2",
                                 "9|40|0|1|0", "2|40|0", "40|90|50|Alacak"},
                      Correction{"BelowCost", "", "20", "2", "9|40|0|1|0", "2|40|0", "40|90|50|Alacak"},
                      Correction{"DebitMeetsCredit", "", "90", "1", "8|90|0|2|60", "1|90|60", "90|90|0|Borç"}),
    support::CaseNamed());

// Corrections that are refused: the box says why, nothing is written and the correction is dropped.
struct Refusal
{
    const char *name;
    const char *file;
    const char *setup; // SQL after the posting
    const char *price;
    const char *quantity;
    const char *reason;
};

class CorrectionRefusals : public LineEdits, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(CorrectionRefusals, NothingIsWrittenAndTheExitButtonIsBack)
{
    const Refusal &c = GetParam();
    Form1 &f = ready();
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"));
    if (*c.setup)
        sql(file(c.file), QString::fromUtf8(c.setup));
    const FolderSnapshot before(dataFolder());
    messages().clearShown();

    correct(id, QString::fromUtf8(c.price), QString::fromUtf8(c.quantity), 1);

    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).prompt,
              sales::posting_screen::kFailed + QLatin1Char('\n') + QString::fromUtf8(c.reason));
    EXPECT_EQ(f.Command3->text(), QStringLiteral("Çıkış"));
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_EQ(f.CorrectionDigerId, QString());
    EXPECT_EQ(f.BusyState, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CorrectionRefusals,
    ::testing::Values(
        Refusal{"Return", "Tablet.mdb", "UPDATE Datam SET Durum='İade'", "50", "3",
                "Yalnız satış satırları düzeltilebilir."},
        Refusal{"Sent", "Tablet.mdb", "UPDATE Datam SET Sube='X'", "50", "3", "Veri Aktarımı Yapılmış Düzeltilemez..!"},
        Refusal{"MovementsGone", "Stok.mdb", "DELETE FROM StokHareket", "50", "3", "Satırın hareketleri bulunamadı."},
        Refusal{"ProductGone", "Stok.mdb", "DELETE FROM StokKartlar WHERE StokKod='E1'", "50", "3",
                "Ürün kartı bulunamadı: E1"},
        Refusal{"CustomerGone", "Cari.mdb", "DELETE FROM CariKartlar WHERE CariKod='K1'", "50", "3",
                "Cari kart bulunamadı: K1"},
        Refusal{"LettersInQuantity", "Tablet.mdb", "", "50", "abc", "Miktar geçerli bir sayı değil."},
        Refusal{"LoneComma", "Tablet.mdb", "", ",", "2", "Fiyat geçerli bir sayı değil."}),
    support::CaseNamed());

TEST_F(LineEdits, ACancellationRefusesACardGoneMeanwhile)
{
    ready();
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"));
    sql(file("Stok.mdb"), "DELETE FROM StokKartlar WHERE StokKod='E1'");
    const FolderSnapshot before(dataFolder());
    messages().clearShown();
    cancel(id, 1);
    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_TRUE(messages().shown().at(1).prompt.endsWith(QStringLiteral("Ürün kartı bulunamadı: E1")));
}

// A write forced to fail in a cancellation or a correction.
struct Fault
{
    bool correction;
    const char *file;
    const char *table;
    const char *operation;
};

class LineEditFaults : public LineEdits, public ::testing::WithParamInterface<Fault>
{
};

TEST_P(LineEditFaults, AFailedWriteLeavesEveryFileAsItWas)
{
    const Fault &c = GetParam();
    Form1 &f = ready();
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1")});
    sql(file(c.file), faultTrigger(c.operation, c.table));
    const FolderSnapshot before(dataFolder());
    messages().clearShown();

    if (c.correction)
        correct(id, QStringLiteral("50"), QStringLiteral("3"), 1);
    else
        cancel(id, 1);

    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_FALSE(messages().shown().isEmpty());
    EXPECT_TRUE(messages().shown().last().prompt.startsWith(sales::posting_screen::kFailed));
    EXPECT_TRUE(messages().shown().last().prompt.contains(QStringLiteral("injected fault")));
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.Command3->text(), QStringLiteral("Çıkış"));
    EXPECT_TRUE(f.Command3->isEnabled());

    // Usable again: with the fault gone the same line is cancelled.
    sql(file(c.file), "DROP TRIGGER fault");
    const LedgerInvariants ledger(dataFolder());
    cancel(id);
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QStringLiteral("Iptal"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(
    EachWrite, LineEditFaults,
    ::testing::Values(Fault{false, "Cari.mdb", "CariHareket", "DELETE"},
                      Fault{false, "Cari.mdb", "CariKartlar", "UPDATE"},
                      Fault{false, "SeriNo.mdb", "SeriNo", "DELETE"},
                      Fault{false, "Stok.mdb", "StokHareket", "DELETE"},
                      Fault{false, "Stok.mdb", "StokKartlar", "UPDATE"},
                      Fault{false, "Tablet.mdb", "Datam", "UPDATE"},
                      Fault{false, "Cari.mdb", "VadeGün", "DELETE"},
                      Fault{true, "Tablet.mdb", "Datam", "UPDATE"},
                      Fault{true, "Stok.mdb", "StokHareket", "UPDATE"},
                      Fault{true, "Stok.mdb", "StokKartlar", "UPDATE"},
                      Fault{true, "Cari.mdb", "CariHareket", "UPDATE"},
                      Fault{true, "Cari.mdb", "CariKartlar", "UPDATE"},
                      Fault{true, "Cari.mdb", "VadeGün", "UPDATE"}),
    [](const ::testing::TestParamInfo<Fault> &info) {
        const QString name = QString::fromUtf8(info.param.correction ? "Correction" : "Cancellation")
            + QString::fromUtf8(info.param.table) + QLatin1String(info.param.operation);
        return support::caseName(name);
    });

} // namespace
