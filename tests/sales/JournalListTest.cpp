/*
 * Drives the sales journal grid of Form1 and checks what the user would see or find stored
 * afterwards. The fixture writes journal lines straight into the database files, loads and
 * activates the form, and puts one customer's journal on the grid. A test then sets captions,
 * check boxes or the busy state, moves the journal's current record or emits a grid signal, and
 * reads the outcome from labels, boxes, settings or the files. Table cases of a window test share
 * one form, so a pass first resets what the previous one left behind, and their order counts where
 * a step is not undone. The text of a reordered query is also checked without a window.
 */
#include "sales/JournalList.h"

#include "ActivatedFixture.h"

#include "catalogue/CustomerList.h"
#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Format.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>

using window::Form1;

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

// One journal line as the fixture writes it.
struct Line
{
    // Goes into DigerId, by which the tests recognise a line again after sorting or deleting.
    const char *id;
    const char *customer;
    const char *date; // yyyy-MM-dd HH:mm:ss
    const char *product;
    const char *kind;
    // Price, quantity and amount enter the statement without quotes, so NULL arrives as a real
    // null and not as text. The text fields above are quoted, so an apostrophe in one of them
    // would end its literal early.
    const char *price; // SQL literals: a number or NULL
    const char *quantity;
    const char *amount;
    int fresh; // yeni
};

class JournalWindow : public ActivatedFixture
{
public:
    QString file(const char *name) const { return dataFolder() + QLatin1Char('/') + QLatin1String(name); }

    // The customers "Ali" (A1) and "Veli" (V1), the product card "Elma" (P1), and these journal lines; the window
    // shows Ali's journal, newest first, on the entry line (customer list hidden), prices with two decimals.
    Form1 &opened(const std::vector<Line> &lines)
    {
        // The cards and lines are inserted before the form is created, so Form_Load and
        // Form_Activate already run against them.
        start();
        sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('A1', 'Ali', 'Müşteri'), "
                              "('V1', 'Veli', 'Müşteri')");
        sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat) VALUES ('P1', 'Elma', 12.75)");
        QStringList rows;
        for (const Line &l : lines) {
            // The first arg() call fills %1 to %8 in a single pass, and the second fills %9, the
            // only marker left. A line might become ('L1', 'A1', '2026-03-05 10:00:00', 'Elma',
            // 'Iptal', 1, 1, 1, 1).
            rows << QStringLiteral("('%1', '%2', '%3', '%4', '%5', %6, %7, %8, %9)")
                        .arg(QLatin1String(l.id), QLatin1String(l.customer), QLatin1String(l.date),
                             QString::fromUtf8(l.product), QString::fromUtf8(l.kind), QLatin1String(l.price),
                             QLatin1String(l.quantity), QLatin1String(l.amount))
                        .arg(l.fresh);
        }
        // VALUES with no row after it is a syntax error, so an empty list skips the insert and the
        // journal starts empty.
        if (!rows.isEmpty())
            sql(file("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Tarih, StokAd, Durum, Fiyat, "
                                                   "Miktar, Tutar, yeni) VALUES ")
                                        + rows.join(u','));
        Form1 &window = newForm();
        EXPECT_EQ(window.Form_Load(), Form1::LoadResult::Loaded);
        window.Form_Activate();
        window.show();
        QApplication::processEvents();
        // Set after loading and activation, so that whatever those two steps put into PriceFormat
        // does not outlast it.
        window.PriceFormat = QStringLiteral("#,##0.00");
        // Makes Ali the current customer, to match the journal chosen below.
        EXPECT_TRUE(window.CariData->Recordset()->FindFirst(QStringLiteral("CariKod='A1'")));
        // A visible customer list stops the day's total from being recomputed on a row change, so
        // the list has to be hidden for the usual case.
        window.CariGrid->hide();
        window.HareketData->setRecordSource(catalogue::CustomerList::journalOf(QStringLiteral("A1")));
        common::BofEof(*window.HareketData);
        return window;
    }

    // Asks the control on each call instead of keeping a reference, so a test that changes the
    // record source still reads the recordset the control holds now.
    static db::Recordset &journal(Form1 &window) { return *window.HareketData->Recordset(); }
    // Expected totals pass through vb::Format as well, so the tests need not spell out the
    // separators.
    static QString standard(double value) { return vb::Format(value, QStringLiteral("Standard")); }
    static QColor background(const QWidget &widget) { return widget.palette().color(QPalette::Window); }
};

} // namespace

// Each case sets the sale mode, the deletion switch and the current line, and then lets the grid
// report focus. In sale mode OK turns into a delete button, enabled only if the current line may
// be deleted.
TEST_F(JournalWindow, FocusMarksTheJournalContextAndOffersOnlyLinesThatMayGo)
{
    Form1 &window = opened({{"L1", "A1", "2026-03-05 10:00:00", "Elma", "Iptal", "1", "1", "1", 1},
                            {"L2", "A1", "2026-03-04 10:00:00", "Elma", "Satış", "1", "1", "1", 1}});
    struct Case
    {
        const char *name;
        const char *kind;    // Label4
        bool deletions;      // "Silme Açık"
        // Positions count from 0 with the newest line first, so 0 is the cancelled L1 and 1 is the
        // sale L2.
        int position;        // current line, -1 for an empty journal
        const char *caption; // of OK afterwards, from "Tamam"
        bool enabled;
    };
    const Case cases[] = {
        {"a cancelled line may go while deletions are allowed", "Satış", true, 0, "Satır Sil", true},
        {"but not while they are off", "Satış", false, 0, "Satır Sil", false},
        {"a sale line may go", "Satış", false, 1, "Satır Sil", true},
        {"outside a sale the caption stays and any line counts", "İade", false, 0, "Tamam", true},
        {"an empty journal offers nothing", "Satış", true, -1, "Satır Sil", false},
    };
    // The empty journal has to stay the last case: it replaces the record source, and nothing puts
    // Ali's lines back for a later pass.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.Label4->setCaption(QString::fromUtf8(c.kind));
        window.Silme->setChecked(c.deletions);
        if (c.position < 0) {
            // No line carries this customer code, so the query yields an empty journal.
            window.HareketData->setRecordSource(catalogue::CustomerList::journalOf(QStringLiteral("yok")));
            common::BofEof(*window.HareketData);
        } else {
            journal(window).SetAbsolutePosition(c.position);
        }
        // Earlier passes leave "Satır Sil" on the button. Without this reset the return case could
        // not show that its caption is left alone.
        window.Command2->setText(QStringLiteral("Tamam"));
        // Emitting the signal runs the handler in every pass, even when the grid already has the
        // focus.
        emit window.HareketGrid->gotFocus();
        EXPECT_EQ(window.Command2->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(window.Command2->isEnabled(), c.enabled);
        EXPECT_EQ(background(*window.Label5), kRed);
        for (int i = 0; i <= 6; ++i)
            EXPECT_EQ(background(*window.Label1.at(i)), kYellow) << i;
        EXPECT_EQ(window.Label1.at(7)->Caption(), QStringLiteral("Fiş Top."));
    }

    // Leaving the list gives OK back, keeps its caption and ends any paging state.
    window.HareketGrid->setToolTip(QStringLiteral("ipucu"));
    // 100 is the busy state that stands for paging in the gate cases of the next test. The last
    // case above also left OK disabled, so the checks below see both values change.
    window.BusyState = 100;
    emit window.HareketGrid->lostFocus();
    EXPECT_TRUE(window.Command2->isEnabled());
    EXPECT_EQ(window.Command2->text(), QStringLiteral("Satır Sil"));
    EXPECT_TRUE(window.HareketGrid->toolTip().isEmpty());
    EXPECT_EQ(window.BusyState, 0.0f);
}

TEST_F(JournalWindow, ChoosingALineShowsTheCustomersTotalOfItsDay)
{
    // Newest first: D (6 March), C, B, A (5 March). Veli's line of the same day is not Ali's.
    Form1 &window = opened({{"A", "A1", "2026-03-05 10:00:00", "Elma", "Satış", "10", "1", "10", 1},
                            {"B", "A1", "2026-03-05 11:00:00", "Elma", "İade", "2.5", "1", "-2.5", 1},
                            {"C", "A1", "2026-03-05 12:00:00", "Elma", "Tahsilat", "0", "0", "NULL", 1},
                            {"D", "A1", "2026-03-06 09:00:00", "Elma", "Satış", "100", "1", "100", 1},
                            {"E", "V1", "2026-03-05 10:00:00", "Elma", "Satış", "1000", "1", "1000", 1}});
    // Position 2 is B. The lines of 5 March add up to 10 - 2.5 = 7.5, with C's null amount
    // counting as nothing; Veli's line would have made it 1007.5.
    journal(window).SetAbsolutePosition(2);
    EXPECT_EQ(window.Label5->Caption(), standard(7.5)) << "a line without an amount adds nothing";
    // The criterion writes the month first, so 03/05 is 5 March, and it spans the day from its
    // first to its last second.
    EXPECT_EQ(window.DateCriterion, QStringLiteral("Tarih>=#03/05/2026 00:00:00# And Tarih<=#03/05/2026 23:59:59#"));
    journal(window).MoveFirst();
    EXPECT_EQ(window.Label5->Caption(), standard(100));

    // A tap recomputes it too.
    window.Label5->setCaption(QStringLiteral("-"));
    // The record does not move here, so a caption other than "-" can only come from the tap.
    emit window.HareketGrid->click();
    EXPECT_EQ(window.Label5->Caption(), standard(100));

    // A condition under which a row change must not show the day's total, with the step that lifts
    // it again.
    struct Gate
    {
        const char *name;
        std::function<void()> set;
        std::function<void()> undo;
        const char *expected; // "" keeps the caption
    };
    const Gate gates[] = {
        {"paging keeps it", [&] { window.BusyState = 100; }, [&] { window.BusyState = 0; }, ""},
        {"the customer list keeps it", [&] { window.CariGrid->show(); }, [&] { window.CariGrid->hide(); }, ""},
        {"before the first activation ended", [&] { window.Command3->setEnabled(false); },
         [&] { window.Command3->setEnabled(true); }, ""},
        {"another busy state zeroes it", [&] { window.BusyState = 66; }, [&] { window.BusyState = 0; }, "0"},
    };
    for (const Gate &g : gates) {
        SCOPED_TRACE(g.name);
        window.Label5->setCaption(QStringLiteral("-"));
        g.set();
        // This moves from D to A, whose day totals 7.5. Had the gate not held, the caption would
        // be neither "-" nor zero.
        journal(window).SetAbsolutePosition(3);
        // Only whether the expected text is empty matters: empty means the "-" stays, anything
        // else means a formatted zero.
        EXPECT_EQ(window.Label5->Caption(), *g.expected ? standard(0) : QStringLiteral("-"));
        // The gate is lifted before the move back to D, so the next pass starts from an open form
        // and its move to position 3 is a real row change.
        g.undo();
        journal(window).MoveFirst();
    }
}

TEST_F(JournalWindow, ARowChangeFillsTheBoxesFromTheLine)
{
    // Newest first: the neutral line N, then the lines the cases move to.
    Form1 &window = opened({{"N", "A1", "2026-03-09 10:00:00", "Elma", "Satış", "1", "1", "1", 1},
                            {"S", "A1", "2026-03-08 10:00:00", "ELMA", "Satış", "12.75", "2", "25.5", 1},
                            {"R", "A1", "2026-03-07 10:00:00", "Armut", "Satış", "4", "3", "12", 1},
                            {"X", "A1", "2026-03-06 10:00:00", "Elma", "Iptal", "7", "5", "35", 1}});
    struct Case
    {
        const char *name;
        const char *kind;
        bool deletions;
        bool printPanel;
        int position;
        const char *product; // "-" when left alone
        const char *price;
        // Compared in sale mode only; the return cases do not check this box.
        const char *quantity;
        bool okEnabled;
    };
    // S is spelled "ELMA" while the card says "Elma": a sale copies the line's spelling, but a
    // return finds the card regardless of case and takes its name. Armut has no card. The price 7
    // must appear as "7", although PriceFormat asks for two decimals.
    const Case cases[] = {
        {"a sale line goes in unformatted", "Satış", true, false, 1, "ELMA", "12,75", "2", true},
        {"a return takes the card's name and the line's price", "İade", true, false, 1, "Elma", "12,75", "-", true},
        {"a return of a product without a card leaves the boxes", "İade", true, false, 2, "-", "-", "-", true},
        {"the print panel leaves the boxes", "Satış", true, true, 1, "-", "-", "-", true},
        {"a cancelled line while deletions are off neither", "Satış", false, false, 3, "-", "-", "-", false},
        {"a cancelled line fills them while deletions are on", "Satış", true, false, 3, "Elma", "7", "5", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.Label4->setCaption(QString::fromUtf8(c.kind));
        window.Silme->setChecked(c.deletions);
        window.Frame3->setVisible(c.printPanel);
        // Starting from N makes the later move a genuine row change. N is itself a sale line and
        // can fill the boxes, so they are set to "-" only after this move.
        journal(window).MoveFirst();
        for (shell::TextBox *box : {window.Text1.at(1), window.Text2.at(0), window.Text2.at(1)})
            box->setText(QStringLiteral("-"));
        journal(window).SetAbsolutePosition(c.position);
        EXPECT_EQ(window.Text1.at(1)->text(), QString::fromUtf8(c.product));
        EXPECT_EQ(window.Text2.at(0)->text(), QString::fromUtf8(c.price));
        if (QLatin1String(c.kind) == QLatin1String("Satış")) {
            EXPECT_EQ(window.Text2.at(1)->text(), QString::fromUtf8(c.quantity));
        }
        EXPECT_EQ(window.Command2->isEnabled(), c.okEnabled);
    }
    // A return leaves the quantity to the user.
    window.Frame3->hide();
    window.Label4->setCaption(QStringLiteral("İade"));
    // QApplication::focusWidget() reports a widget only while its window is active.
    window.activateWindow();
    journal(window).MoveFirst();
    // Position 1 is S, whose product has a card, so the return is accepted and the focus lands in
    // the quantity box.
    journal(window).SetAbsolutePosition(1);
    EXPECT_EQ(QApplication::focusWidget(), window.Text2.at(1));
}

TEST_F(JournalWindow, ADoubleTapArmsTheCorrectionOfAnUntransferredSaleOnly)
{
    // The last field tells the two apart: T at position 0 has yeni 0 and counts as transferred, F
    // at position 1 has yeni 1 and is still only on the tablet.
    Form1 &window = opened({{"T", "A1", "2026-03-06 10:00:00", "Elma", "Satış", "1", "1", "1", 0},
                            {"F", "A1", "2026-03-05 10:00:00", "Elma", "Satış", "1", "1", "1", 1}});
    struct Case
    {
        const char *name;
        const char *kind;
        int position;
        const char *exitCaption;
    };
    const Case cases[] = {
        {"a sale still on the tablet", "Satış", 1, "Düzeltme"},
        {"a transferred line", "Satış", 0, "Çıkış"},
        {"in return mode", "İade", 1, "Çıkış"},
        {"in purchase mode", "Alış", 1, "Çıkış"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.Label4->setCaption(QString::fromUtf8(c.kind));
        journal(window).SetAbsolutePosition(c.position);
        // The first case leaves "Düzeltme" here, so the caption must be reset or the following
        // cases would fail on the leftover.
        window.Command3->setText(QStringLiteral("Çıkış"));
        emit window.HareketGrid->dblClick();
        EXPECT_EQ(window.Command3->text(), QString::fromUtf8(c.exitCaption));
    }
}

// Works on the query text alone, so no form or database is needed. Only an existing descending
// date order turns ascending; any other order, or none, ends as Tarih Desc.
TEST(JournalDateOrder, TheDateHeadingFlipsTheOrderAndKeepsTheRestOfTheQuery)
{
    struct Case
    {
        const char *name;
        const char *source;
        const char *expected;
    };
    // The quoted case guards against searching the raw text: cutting at the words inside the
    // literal would destroy the condition. The result uses one fixed spelling of Order By,
    // whatever the input used.
    const Case cases[] = {
        {"newest first turns oldest first", "Select * From Datam Where CariKod=? Order By Tarih Desc",
         "Select * From Datam Where CariKod=? Order By Tarih Asc"},
        {"and back", "Select * From Datam Where CariKod=? Order By Tarih Asc",
         "Select * From Datam Where CariKod=? Order By Tarih Desc"},
        {"any letter case", "Select * From Datam ORDER BY Tarih DESC", "Select * From Datam Order By Tarih Asc"},
        {"another order is replaced", "Select * From Datam Order By StokAd", "Select * From Datam Order By Tarih Desc"},
        {"a query without an order gets one", "Select * From Datam Where CariKod='A1'",
         "Select * From Datam Where CariKod='A1' Order By Tarih Desc"},
        {"a quoted word is no order", "Select * From Datam Where StokAd=' Order By x Desc'",
         "Select * From Datam Where StokAd=' Order By x Desc' Order By Tarih Desc"},
        {"a table alone becomes a select", "Datam", "Select * From Datam Order By Tarih Desc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sales::JournalList::dateOrderToggled(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected));
    }
}

TEST_F(JournalWindow, TappingTheDateHeadingReordersTheCustomersLines)
{
    Form1 &window = opened({{"Old", "A1", "2026-03-04 10:00:00", "Elma", "Satış", "1", "1", "1", 1},
                            {"New", "A1", "2026-03-06 10:00:00", "Elma", "Satış", "1", "1", "1", 1},
                            {"Other", "V1", "2026-03-05 10:00:00", "Elma", "Satış", "1", "1", "1", 1}});
    // The customer's code as a bound value, and no order at all: the order is appended, the value kept.
    window.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=?"), {QStringLiteral("A1")});
    common::BofEof(*window.HareketData);
    // The query starts without an order, so the first tap appends Desc and shows New, the second
    // turns it to Asc and shows Old, and the third returns to New.
    for (const char *first : {"New", "Old", "New"}) {
        SCOPED_TRACE(first);
        // A different style is set first, so that the 3 found afterwards must come from the tap.
        window.HareketGrid->setMarqueeStyle(5);
        emit window.HareketGrid->headClick(0);
        // Two records mean the bound A1 survived the rewritten query; Veli's line would make
        // three.
        EXPECT_EQ(journal(window).RecordCount(), 2);
        EXPECT_EQ(journal(window).value(QStringLiteral("DigerId")).toString(), QLatin1String(first));
        EXPECT_EQ(window.HareketGrid->MarqueeStyle(), 3);
    }
}

TEST_F(JournalWindow, TheAmountHeadingsStepTheirFormatUnlessTheLayoutIsFixed)
{
    Form1 &window = opened({});
    const QString exe = QString::fromLatin1(kExe);
    // The first start stores "General Number" for quantities and "Standard" for prices.
    ASSERT_EQ(window.HareketGrid->Columns(4).NumberFormat(), QStringLiteral("General Number"));
    // Starts with the successor of "General Number" and ends on it again, so six taps walk the
    // whole cycle once.
    const char *cycle[] = {"Standard", "#,##0.000", "#,##0.0000", "#,##0.00000", "#,##0.000000", "General Number"};
    for (const char *expected : cycle) {
        SCOPED_TRACE(expected);
        emit window.HareketGrid->headClick(4);
        // The format has to agree in three places after each tap: the grid column, the stored
        // setting and the form's own field.
        EXPECT_EQ(window.HareketGrid->Columns(4).NumberFormat(), QLatin1String(expected));
        EXPECT_EQ(setting(exe, "Size", "mFormat"), QLatin1String(expected));
        EXPECT_EQ(window.QuantityFormat, QLatin1String(expected));
    }
    EXPECT_FALSE(shell::program().GridColumn.has_value());
    // Prices step on from the stored "Standard" to three decimals, although the fixture had put
    // "#,##0.00" into PriceFormat.
    emit window.HareketGrid->headClick(5);
    EXPECT_EQ(window.HareketGrid->Columns(5).NumberFormat(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(setting(exe, "Size", "fFormat"), QStringLiteral("#,##0.000"));
    EXPECT_EQ(window.PriceFormat, QStringLiteral("#,##0.000"));
    // A format from outside the cycle starts it again.
    EXPECT_EQ(sales::JournalList::nextNumberFormat(QStringLiteral("#,##0")), QStringLiteral("General Number"));

    // This flag belongs to the program state and not to the form, so the test switches it back
    // itself once the taps are done.
    shell::program().LayoutFixed = true;
    for (int column : {4, 5, 2}) {
        SCOPED_TRACE(column);
        // Nonzero rows, so that the zeros below prove the tap cleared the swipe even though it
        // changed no format. Column 2 is no amount heading and must clear it too.
        window.SwipeStartRow = 4;
        window.SwipeEndRow = 7;
        emit window.HareketGrid->headClick(column);
        EXPECT_EQ(window.SwipeStartRow, 0.0f);
        EXPECT_EQ(window.SwipeEndRow, 0.0f);
    }
    shell::program().LayoutFixed = false;
    EXPECT_EQ(window.HareketGrid->Columns(4).NumberFormat(), QStringLiteral("General Number"));
    EXPECT_EQ(setting(exe, "Size", "mFormat"), QStringLiteral("General Number"));
    EXPECT_EQ(window.HareketGrid->Columns(5).NumberFormat(), QStringLiteral("#,##0.000"));
    EXPECT_EQ(setting(exe, "Size", "fFormat"), QStringLiteral("#,##0.000"));
}

TEST_F(JournalWindow, TheDeleteKeyRemovesTheConfirmedLineAlone)
{
    devices::RecordingSound sound;
    devices::SoundPlayer::install(&sound);
    Form1 &window = opened({{"L3", "A1", "2026-03-06 10:00:00", "Elma", "Satış", "1", "1", "1", 1},
                            {"L2", "A1", "2026-03-05 10:00:00", "Elma", "Satış", "1", "1", "1", 1},
                            {"L1", "A1", "2026-03-04 10:00:00", "Elma", "Satış", "1", "1", "1", 1}});
    // An account movement with the identifier of the line about to be deleted; it must survive, as
    // the prompt tells the user.
    sql(file("Cari.mdb"), "INSERT INTO CariHareket (CariHarKod, DigerId, Borc) VALUES ('A1', 'L1', 1)");
    // Counts in the database file itself, independently of what the form's recordset reports.
    const auto lines = [&] { return sqlValue(file("Tablet.mdb"), "SELECT count(*) FROM Datam").toInt(); };
    // The journal runs newest first, so the last record is L1, the oldest.
    journal(window).MoveLast();

    struct Case
    {
        const char *name;
        bool deletions;
        int answer; // 0: no box
        int linesAfter;
    };
    // The counts build on each other and no line is restored, so the case that really deletes
    // comes last.
    const Case cases[] = {
        {"deletions off: no question, nothing goes", false, 0, 3},
        {"Hayır keeps the line", true, ui::vbNo, 3},
        {"Evet deletes it", true, ui::vbYes, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.Silme->setChecked(c.deletions);
        // Forgets the boxes of earlier passes, so the size checked below belongs to this key press
        // alone.
        messages().clearShown();
        if (c.answer)
            messages().answer(c.answer);
        // The key code goes to the handler by reference; setting it to 0 swallows the key before
        // the grid can act on it.
        int key = 46;
        emit window.HareketGrid->keyDown(key, 0);
        EXPECT_EQ(key, 0) << "the grid never deletes by itself";
        EXPECT_EQ(lines(), c.linesAfter);
        // An assertion that ends the test, because first() below must not be called on an empty
        // list.
        ASSERT_EQ(messages().shown().size(), c.answer ? 1 : 0);
        if (c.answer) {
            const ui::ShownBox &box = messages().shown().first();
            EXPECT_EQ(box.prompt, QStringLiteral("Satır fişten silinecek; cari ve stok hareketleri geri alınmayacak. "
                                                 "Emin misiniz?"));
            EXPECT_EQ(box.title, QStringLiteral("Dikkat"));
            EXPECT_EQ(box.buttons(), ui::vbYesNo);
            EXPECT_EQ(box.defaultButton(), 1);
        }
    }
    EXPECT_EQ(sqlValue(file("Tablet.mdb"), "SELECT count(*) FROM Datam WHERE DigerId='L1'").toInt(), 0);
    EXPECT_EQ(sqlValue(file("Cari.mdb"), "SELECT count(*) FROM CariHareket WHERE DigerId='L1'").toInt(), 1);
    EXPECT_EQ(journal(window).value(QStringLiteral("DigerId")).toString(), QStringLiteral("L2"))
        << "the new last line is current";
    // One sound for three key presses: neither the refused nor the declined deletion plays it.
    EXPECT_EQ(sound.played(), QStringList({programFolder() + QStringLiteral("/Recycle.wav")}));

    // Other keys pass.
    int other = 40;
    emit window.HareketGrid->keyDown(other, 0);
    EXPECT_EQ(other, 40);
    // The recorder is a local object, so it is uninstalled before it goes out of scope.
    devices::SoundPlayer::install(nullptr);
}

TEST_F(JournalWindow, ASwipePagesTheJournalQuietly)
{
    // Thirty lines, newest first: records 0-9 on 3 March (amount 3 each), 10-19 on 2 March, 20-29 on 1 March.
    std::vector<Line> lines;
    // Line keeps bare pointers, so this vector owns the characters and must live until opened()
    // has written the rows. Pointers are taken in a second loop, once it has stopped growing.
    std::vector<QByteArray> texts;
    for (int i = 0; i < 30; ++i) {
        // Integer division gives day 3 for i = 0 to 9, day 2 up to 19 and day 1 up to 29. The
        // minutes fall as i rises, so i is also the record's position: i = 12 is J12 on 2 March at
        // 10:57.
        const int day = 3 - i / 10;
        texts.push_back(QStringLiteral("J%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1());
        texts.push_back(QStringLiteral("2026-03-0%1 10:%2:00").arg(day).arg(59 - i % 10).toLatin1());
        texts.push_back(QByteArray::number(day));
    }
    for (int i = 0; i < 30; ++i) {
        lines.push_back({texts[3 * i].constData(), "A1", texts[3 * i + 1].constData(), "Elma", "Satış", "1", "1",
                         texts[3 * i + 2].constData(), 1});
    }
    Form1 &window = opened(lines);
    ui::DBGrid &grid = *window.HareketGrid;
    const int rowPixels = grid.verticalHeader()->defaultSectionSize();
    // Tall enough to hold the visible rows the cases touch, yet short enough for thirty lines to
    // scroll to first row 18.
    grid.resize(grid.width(), 12 * rowPixels);
    // Aims at the middle of a visible row in viewport coordinates. As Qt defines it, a move names
    // no causing button but reports the left one as held, while a release names the button and
    // reports none held.
    const auto finger = [&](QEvent::Type type, int visibleRow) {
        const QPoint at(10, visibleRow * rowPixels + rowPixels / 2);
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    };

    struct Case
    {
        const char *name;
        int firstShown;
        int from;
        int to;
        // The record pressed is firstShown + from. In the first case that is 8 + 3 = 11, and
        // paging five back gives 6.
        int expected;
        // In the first case record 11 lies on 2 March, so 10 lines of 2 give 20. The swipe ends on
        // record 6 of 3 March, whose total of 30 must not appear.
        double dayTotal; // of the record pressed: the total is not recomputed while paging
    };
    const Case cases[] = {
        {"two rows down moves five back", 8, 3, 5, 11 - 5, 20},
        {"past the first row stops on it", 0, 2, 9, 0, 30},
        {"a press and release on one row is a tap", 0, 5, 5, 5, 30},
        {"two rows up moves five on", 10, 4, 2, 14 + 5, 20},
        {"past the last row stops on it", 18, 9, 1, 29, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.setFirstRow(c.firstShown);
        ASSERT_EQ(grid.FirstRow(), c.firstShown);
        finger(QEvent::MouseButtonPress, c.from);
        // Without a move between press and release the gesture stays a tap and selects the record
        // under the finger.
        if (c.to != c.from)
            finger(QEvent::MouseMove, c.to);
        finger(QEvent::MouseButtonRelease, c.to);
        EXPECT_EQ(journal(window).AbsolutePosition(), c.expected);
        EXPECT_EQ(window.Label5->Caption(), standard(c.dayTotal));
        EXPECT_EQ(window.BusyState, 0.0f);
        EXPECT_EQ(grid.MarqueeStyle(), 3);
    }
}
