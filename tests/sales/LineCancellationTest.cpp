/*
 * Posts sales through the window's OK handler, cancels or corrects them, and compares the rows in
 * the stock, customer, journal and serial number databases with figures worked out by hand. One
 * fixture seeds the card and the customer; its helpers then call the button handlers in the order
 * a user would press them, with the answers to message boxes queued before the press that opens
 * the boxes. Successful edits are checked figure by figure, while refused or failing ones must
 * leave the data folder equal to a snapshot taken just before the press. The parameterised suites
 * run the same steps over the rows of included case tables.
 */
#include "core/posting/LineCancellation.h"

#include "EntryFixture.h"
#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "SqliteRows.h"

#include "core/posting/LineEditCases.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScriptedMessages.h"
#include "sales/JournalLineActions.h"
#include "sales/OkButton.h"
#include "sales/PostingScreen.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using window::Form1;

namespace {

// The clock is pinned to this moment, so the due date written for a sale is predictable: the day
// alone, expected below as 2026-12-13 00:00:00.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 15, 30));

// The entry line open for "Kemal" (K1, 400 debit and 200 credit) on "Elma" (E1: ten received, purchase price 30),
// with an older open amount of 70 on 2026-12-01; lines are posted through OK and cancelled or corrected through
// the journal list's buttons.
class LineEdits : public EntryFixture
{
public:
    // Call this first in a test, since it opens the entry line and selects the customer that the
    // other helpers rely on. The seeded figures agree with each other: 400 debit less 200 credit
    // is a balance of 200 on the 'Borç' side, and ten received with ten left means nothing is sold
    // yet.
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
    // Returns the DigerId the window holds after OK, which is the key for finding this sale in the
    // stock, customer and journal tables. The outcome of the posting is not checked here, so a
    // test that depends on it has to check the figures or the id itself.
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
        // A failed ASSERT leaves only this function, not the test, so a caller goes on to its next
        // step even when the line was not found. ASSERT macros also need a function returning
        // void, which is why the helpers using them return nothing.
        ASSERT_TRUE(window->HareketData->Recordset()->FindFirst(QStringLiteral("DigerId='%1'").arg(digerId)));
    }
    // Answers Yes to the question, then OK to each box that follows.
    void cancel(const QString &digerId, int boxesAfter = 0)
    {
        chooseLine(digerId);
        // The same OK handler posts a sale or cancels a line; this caption is what cancel()
        // changes before pressing it, and a successful cancellation sets it back to "Tamam".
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
        // The order matters: the line must be current before Command3_Click() takes its id into
        // CorrectionDigerId, and the boxes are filled after that press so that OK sees the
        // caller's price and quantity.
        chooseLine(digerId);
        window->Command3->setText(QStringLiteral("Düzeltme"));
        window->journalLineActions().Command3_Click();
        ASSERT_EQ(window->CorrectionDigerId, digerId);
        window->Text2.at(0)->setText(price);
        window->Text2.at(1)->setText(quantity);
        window->okButton().Command2_Click();
    }
    // These three return the first row as text with its columns joined by '|', for example
    // "600|200". Queries are decoded as UTF-8 because table names and values contain Turkish
    // letters.
    QString cari(const char *query) const { return firstRowText(file("Cari.mdb"), QString::fromUtf8(query)); }
    QString stok(const char *query) const { return firstRowText(file("Stok.mdb"), QString::fromUtf8(query)); }
    QString tablet(const QString &query) const { return firstRowText(file("Tablet.mdb"), query); }
};

// Two sales of 100 each raise the debit from 400 to 600. Cancelling the second must leave 500
// debit against 200 credit, so a balance of 300, and nine of the ten pieces in stock. The first
// sale stays in place to show that only the chosen line's rows are removed.
TEST_F(LineEdits, CancellingASalePutsEveryFigureBackAndKeepsTheLineMarked)
{
    Form1 &f = ready();
    const QString kept = post(QStringLiteral("100"), QStringLiteral("1"));
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1"), QStringLiteral("SN2")});
    // If the second post had failed, the window could still hold the first id, and the checks on
    // the cancelled and the kept line would then be about the same row.
    ASSERT_NE(id, kept);
    ASSERT_EQ(cari("SELECT Borc, Alacak FROM CariKartlar WHERE CariKod='K1'"), QStringLiteral("600|200"));
    // Durum is left out on purpose: it is the column the cancellation changes to "Iptal", while
    // these nine must read the same afterwards.
    const QString before = tablet("SELECT StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Kar, SeriNo, yeni FROM Datam "
                                  "WHERE DigerId='"
                                  + id + "'");
    const LedgerInvariants ledger(dataFolder());
    cancel(id);

    EXPECT_EQ(cari("SELECT Borc, Alacak, Bakiye, Hesap FROM CariKartlar WHERE CariKod='K1'"),
              QStringLiteral("500|200|300|Borç"));
    EXPECT_EQ(stok("SELECT CikanMik, CikanTutar, Kar, KalanB, KalanA FROM StokKartlar WHERE StokKod='E1'"),
              QStringLiteral("1|100|110|9|0"));
    // The helper takes a const char pointer, so the joined query is converted with toUtf8(); that
    // temporary lives until the end of the full expression, long enough for the call.
    EXPECT_EQ(stok(("SELECT count(*) FROM StokHareket WHERE DigerId='" + id + "'").toUtf8()), QStringLiteral("0"));
    EXPECT_EQ(cari(("SELECT count(*) FROM CariHareket WHERE DigerId='" + id + "'").toUtf8()), QStringLiteral("0"));
    EXPECT_EQ(firstRowText(file("SeriNo.mdb"), "SELECT count(*) FROM SeriNo"), QStringLiteral("0"));
    EXPECT_EQ(stok(("SELECT count(*) FROM StokHareket WHERE DigerId='" + kept + "'").toUtf8()), QStringLiteral("1"));
    EXPECT_EQ(cari(("SELECT count(*) FROM CariHareket WHERE DigerId='" + kept + "'").toUtf8()), QStringLiteral("1"));
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + id + "'"), QStringLiteral("Iptal"));
    EXPECT_EQ(tablet("SELECT StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Kar, SeriNo, yeni FROM Datam "
                     "WHERE DigerId='"
                     + id + "'"),
              before);
    // The older open amount of 70 must be untouched, and the day of the two sales must keep the
    // 100 of the sale that still stands. The inner ORDER BY puts the dates in the order the
    // expected text has.
    EXPECT_EQ(
        cari("SELECT group_concat(VadeTarih || '=' || printf('%g', VadeTutari), ';') FROM (SELECT * FROM \"VadeGün\" "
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
    // firstDifference() gives an empty string when both snapshots agree, and otherwise the failure
    // message shows the text it returned.
    EXPECT_EQ(snapshot.firstDifference(FolderSnapshot(dataFolder())), QString());
    EXPECT_FALSE(f.Command2->isEnabled());
}

// Both lines are marked in Sube and differ only in letter case: 'X' blocks the cancellation, 'x'
// does not. The marks are written before the snapshot so that they do not count as a change.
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
    // The posts' boxes were cleared, so the first of the two is the question answered Yes and the
    // second is the refusal.
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown().at(1).prompt, QStringLiteral("Veri Aktarımı Yapılmış Silinemez..!"));
    EXPECT_EQ(messages().shown().at(1).style, ui::vbOKOnly);
    // The press leaves OK disabled and the captions as they were.
    EXPECT_EQ(window->BusyState, 2);
    EXPECT_FALSE(window->Command2->isEnabled());
    EXPECT_EQ(window->Command2->text(), QStringLiteral("Satır Sil"));

    // This works although OK was left disabled, because cancel() calls the handler directly;
    // click() on a disabled QPushButton would do nothing.
    cancel(exported);
    EXPECT_EQ(tablet("SELECT Durum FROM Datam WHERE DigerId='" + exported + "'"), QStringLiteral("Iptal"));
}

// WithParamInterface adds only the parameter, since the fixture already brings the gtest Test base
// that TestWithParam would bring a second time.
class Corrections : public LineEdits, public ::testing::WithParamInterface<LineCorrectionCase>
{
};

// The customer starts 90 in credit, so the sale of 2 at 50 moves the balance across to 10 on the
// debit side, and stock goes from 3 to 1. After the correction the same line is cancelled, which
// shows that a corrected line can still be undone.
TEST_P(Corrections, EveryFigureMovesFromTheOldLineToTheNew)
{
    const LineCorrectionCase &c = GetParam();
    Form1 &f = ready();
    sql(file("Stok.mdb"), "UPDATE StokKartlar SET CikanMik=7, KalanB=3 WHERE StokKod='E1'");
    sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc=0, Alacak=90, Bakiye=90, Hesap='Alacak' WHERE CariKod='K1'");
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"));
    // An empty string means the case needs no extra step. The first character is read without a
    // null check, so the table must hold "" and not a null pointer. The statement runs after the
    // sale, so it changes what the correction finds.
    if (*c.before)
        sql(file("Stok.mdb"), QString::fromUtf8(c.before));
    const LedgerInvariants ledger(dataFolder());

    correct(id, QString::fromUtf8(c.price), QString::fromUtf8(c.quantity));

    const RowOf row = [this](const char *name, const QString &query) { return firstRowText(file(name), query); };
    expectCorrectionPosted(c, row);
    EXPECT_EQ(f.Command3->text(), QStringLiteral("Çıkış"));
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_EQ(f.CorrectionDigerId, QString());
    EXPECT_EQ(f.BusyState, 0);
    // The correction keeps the line's DigerId and leaves the journal standing on it, so the id
    // from the first posting still serves for the cancellation below.
    EXPECT_EQ(f.HareketData->Recordset()->value(QStringLiteral("DigerId")).toString(), id);
    ledger.expectHold();

    cancel(id);
    expectCorrectedLineCancelled(row);
}

INSTANTIATE_TEST_SUITE_P(Table, Corrections, ::testing::ValuesIn(kCorrections), support::CaseNamed());

class CorrectionRefusals : public LineEdits, public ::testing::WithParamInterface<CorrectionRefusal>
{
};

// The setup statement runs after the sale and before the snapshot, so any difference comes from
// the correction alone. A correction asks no question, hence exactly one box, the refusal, where a
// refused cancellation shows two.
TEST_P(CorrectionRefusals, NothingIsWrittenAndTheExitButtonIsBack)
{
    const CorrectionRefusal &c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Table, CorrectionRefusals, ::testing::ValuesIn(kCorrectionRefusals), support::CaseNamed());

// Without its stock card the line's quantity has nowhere to go back to, so the whole cancellation
// is refused and the customer and journal files stay unchanged too.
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

class LineEditFaults : public LineEdits, public ::testing::WithParamInterface<LineEditWrite>
{
};

// Each case makes one write of a cancellation or correction fail through a database trigger. The
// writes span several files, so the snapshot comparison shows that those made before the failing
// one are undone as well.
TEST_P(LineEditFaults, AFailedWriteLeavesEveryFileAsItWas)
{
    const LineEditWrite &c = GetParam();
    Form1 &f = ready();
    const QString id = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1")});
    // The trigger goes in after the sale, which would otherwise hit it, and before the snapshot,
    // so that it is part of both states compared.
    sql(file(c.file), faultTrigger(c.operation, c.table));
    const FolderSnapshot before(dataFolder());
    messages().clearShown();

    if (c.correction)
        correct(id, QStringLiteral("50"), QStringLiteral("3"), 1);
    else
        cancel(id, 1);

    EXPECT_EQ(before.firstDifference(FolderSnapshot(dataFolder())), QString());
    ASSERT_FALSE(messages().shown().isEmpty());
    // The last box is checked because the number differs: a cancellation shows its question first,
    // a correction only the failure.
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

// gtest needs the generated names to be unique and made of letters, digits and underscores, which
// binds whoever adds a row to the table.
INSTANTIATE_TEST_SUITE_P(EachWrite, LineEditFaults, ::testing::ValuesIn(kLineEditWrites), lineEditWriteName);

} // namespace
