/*
 * Keeps the rest of the screen in step with the customer grid. A row change makes the shown row
 * CariData's current record, and CariData's reposition signal then points the journal, movement
 * and due-date lists at that customer. A row change or a tap can also open a small popup with the
 * days since the debt fell due. The handlers share BusyState and the on-screen keyboard's state,
 * which decide whether a move is followed or ignored. Much of the work is passed to
 * core::ResumeNext as separate lambdas, so a return inside one leaves that step only, not the
 * handler.
 */
#include "catalogue/CustomerList.h"

#include "catalogue/HeaderSort.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "shell/EntryLineActions.h"
#include "shell/Label.h"
#include "shell/PrintActions.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/DueDateArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/StatementFrameArea.h"
#include "shell/areas/StockViewArea.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace catalogue {

namespace {

// While the customer box shows this title, CariData_Reposition leaves the caption of Command1 as
// it is.
const QString kWalkIn = QStringLiteral("Muhtelif Müşteri");

// Changes a copy of the label's palette, so its other colours stay as they were.
void setCaptionColour(QWidget &label, const QColor &colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

CustomerList::CustomerList(const Areas &areas, shell::EntryLineActions &entryLine, shell::PrintActions &printing)
    : m_header(areas.header), m_entry(areas.entry), m_customers(areas.customers), m_views(areas.views),
      m_stockView(areas.stockView), m_invoice(areas.invoice), m_printPanel(areas.printPanel),
      m_statement(areas.statement), m_dueDate(areas.dueDate), m_state(areas.state), m_data(areas.data),
      m_window(areas.window), m_entryLine(entryLine), m_printing(printing)
{
    connect(m_data.CariData, &db::DataControl::reposition, this, [this] { CariData_Reposition(); });
    connect(m_customers.CariGrid, &ui::DBGrid::rowColChange, this, [this](int, int) { CariGrid_RowColChange(); });
    connect(m_customers.CariGrid, &ui::DBGrid::click, this, [this] { CariGrid_Click(); });
    connect(m_customers.CariGrid, &ui::DBGrid::gotFocus, this, [this] { CariGrid_GotFocus(); });
    connect(m_customers.CariGrid, &ui::DBGrid::headClick, this, [this](int column) { CariGrid_HeadClick(column); });
    connect(m_printPanel.CariHesCmd, &QPushButton::clicked, this, [this] { CariHesCmd_Click(); });
    for (int i = 0; i < int(m_statement.CariCmd.size()); ++i)
        connect(m_statement.CariCmd.at(i), &QPushButton::clicked, this, [this, i] { CariCmd_Click(i); });
    connect(m_printPanel.VzgCmd, &QPushButton::clicked, this, [this] { VzgCmd_Click(); });
    connect(m_dueDate.Label15, &shell::Label::Click, this, [this] { Label15_Click(); });
    // The popup's presses and releases are caught with an event filter, which eventFilter turns
    // into the Vadefrm_ calls.
    m_dueDate.Vadefrm->installEventFilter(this);
}

// The three query builders differ in table, key column and order. Each needs the leading space
// before Order By, or the word would run into the quoted code. Journals and movements come newest
// first.
QString CustomerList::journalOf(const QString &cariKod)
{
    return QStringLiteral("Select * From Datam Where CariKod=") + db::quote(cariKod)
           + QStringLiteral(" Order By Tarih Desc");
}

QString CustomerList::movementsOf(const QString &cariKod)
{
    return QStringLiteral("Select * From CariHareket Where CariHarKod=") + db::quote(cariKod)
           + QStringLiteral(" Order By Tarih Desc");
}

// Earliest date first, so the FindFirst in ShowDueDays meets the customer's oldest due date.
QString CustomerList::dueDatesOf(const QString &cariKod)
{
    return QStringLiteral("Select * From VadeGün Where CariKod=") + db::quote(cariKod)
           + QStringLiteral(" Order By VadeTarih Asc");
}

// Does not check for an empty list; VzgCmd_Click therefore calls it inside ResumeNext.
QString CustomerList::selectedCode() const
{
    return m_data.CariData->Recordset()->value(0).toString();
}

void CustomerList::CariData_Reposition()
{
    // A move is ignored during bulk work, while Command3 is disabled or while the on-screen
    // keyboard is loaded. The three lists then keep the previous customer's rows.
    if (m_state.BusyState == common::busy::kBulkWork || !m_entry.Command3->isEnabled())
        return;
    if (m_window.keyboardLoaded())
        return;
    core::ResumeNext({
        [&] {
            // This return ends only the first step: the lists keep their record sources, but the
            // BofEof steps below still run on them.
            const std::shared_ptr<db::Recordset> card = m_data.CariData->Recordset();
            if (card->RecordCount() == 0 || m_state.BusyState >= common::busy::kListRefilling
                || shell::lineKind(m_entry) == core::kinds::kPurchase)
                return;
            const QString code = card->value(0).toString();
            // Each update is a step of its own, because the record may lack a field such as Unvan
            // while the grid shows products instead of cards.
            core::ResumeNext({
                [&] {
                    if (m_customers.CariGrid->isVisible())
                        m_entry.Text1.at(0)->setText(card->value(QStringLiteral("Unvan")).toString());
                },
                [&] {
                    // The open invoice screen lists its own customer's uninvoiced sales lines of one day in this
                    // journal list; moving the customer list (the invoice's VAT posting does) must not swap them
                    // for a whole journal, whose collections and returns a tap could then tick.
                    if (m_invoice.FatFrame->isHidden())
                        m_data.HareketData->setRecordSource(journalOf(code));
                },
                [&] { m_data.CariHarData->setRecordSource(movementsOf(code)); },
                [&] { m_data.VadeData->setRecordSource(dueDatesOf(code)); },
                [&] {
                    // With the grid visible the label shows the selected card's balance; with it
                    // hidden, the open sales are shown instead.
                    if (m_customers.CariGrid->isVisible())
                        m_header.Label5->setCaption(vb::CStr(card->value(QStringLiteral("Bakiye"))));
                    else
                        m_entryLine.ShowOpenSales();
                },
            });
        },
        [&] { common::BofEof(*m_data.HareketData); },
        [&] { common::BofEof(*m_data.CariHarData); },
        [&] { common::BofEof(*m_data.VadeData); },
        [&] {
            if (m_entry.Text1.at(0)->text() != kWalkIn)
                m_printPanel.Command1->setText(QStringLiteral("Yazdır"));
        },
    });
}

// Works in two parts. Unless the list is being refilled, it first copies the row's values to the
// screen, then makes the row the grid shows CariData's current record. BusyState is left at
// kCustomerRowMoved; nothing here resets it.
void CustomerList::CariGrid_RowColChange()
{
    m_state.SwipeStartRow = 0;
    const bool stockView = m_views.StokChk->isChecked();
    if (m_state.BusyState != common::busy::kListRefilling) {
        m_state.BusyState = common::busy::kCustomerRowMoved;
        // Carries the decision out of the lambda, whose own return could not end the handler.
        bool stop = false;
        core::ResumeNext({
            [&] { m_entry.Text2.at(2)->setText(QStringLiteral("0")); },
            [&] {
                // In these two views the rows are products, so the name goes to the stock box and
                // the customer part is skipped, even when there are no rows. The field is StokAd
                // in the CiroChk view and StokAdi in the other; with both checked, CiroChk wins.
                if (!m_views.CiroChk->isChecked() && !stockView)
                    return;
                stop = true;
                const std::shared_ptr<db::Recordset> row = m_data.CariData->Recordset();
                if (row->RecordCount() > 0)
                    m_stockView.Stoktxt->setText(
                        row->value(m_views.CiroChk->isChecked() ? QStringLiteral("StokAd") : QStringLiteral("StokAdi"))
                            .toString());
            },
        });
        if (stop)
            return;
        core::ResumeNext({[&] {
            const std::shared_ptr<db::Recordset> card = m_data.CariData->Recordset();
            if (card->RecordCount() == 0 || m_window.keyboardLoaded())
                return;
            m_entry.Text1.at(0)->setText(card->value(QStringLiteral("Unvan")).toString());
            // A credit balance ("Alacak") is written in red, any other in black.
            const bool credit = card->value(QStringLiteral("Hesap")).toString() == u"Alacak";
            setCaptionColour(*m_header.Label5, credit ? QColor(255, 0, 0) : QColor(0, 0, 0));
            m_header.Label5->setCaption(vb::CStr(card->value(QStringLiteral("Bakiye"))));
        }});
    }
    core::ResumeNext({
        // The row the grid shows is made current by its title. A current card that already carries that title
        // stays, so that of two cards with one title the tapped one is the one selected.
        [&] {
            // The grid's first column must show the title exactly as stored, since its text is
            // both compared with the field and searched for. Without a valid index there is no row
            // to follow.
            const QModelIndex current = m_customers.CariGrid->currentIndex();
            if (!current.isValid())
                return;
            const QString shown = m_customers.CariGrid->model()->index(current.row(), 0).data().toString();
            // stockView can be true here only during a refill, because otherwise the first part
            // has already returned.
            const QString field = stockView ? QStringLiteral("StokAdi") : QStringLiteral("Unvan");
            const std::shared_ptr<db::Recordset> rows = m_data.CariData->Recordset();
            if (rows->RecordCount() > 0 && rows->value(field).toString() == shown)
                return;
            rows->FindFirst(field + QLatin1Char('=') + db::quote(shown));
        },
        [&] {
            // A caption of exactly 999 holds back the popup on row changes, while a tap calls
            // ShowDueDays regardless. A debt 999 days overdue does not trip this, as its caption
            // reads "999 Gün".
            if (m_dueDate.Label15->Caption() != u"999")
                ShowDueDays();
        },
    });
}

void CustomerList::CariGrid_Click()
{
    ShowDueDays();
}

// Hides the popup first, so that every early return leaves it closed. It is shown only for a card
// on the "Borç" side with a balance above zero, a readable due date and a day count other than
// zero.
void CustomerList::ShowDueDays()
{
    m_dueDate.Vadefrm->hide();
    if (m_window.keyboardLoaded())
        return;
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> due = m_data.VadeData->Recordset();
        const std::shared_ptr<db::Recordset> card = m_data.CariData->Recordset();
        if (due->RecordCount() == 0 || card->RecordCount() == 0)
            return;
        // A card whose side or balance cannot be read shows nothing.
        const QVariant balance = card->value(QStringLiteral("Bakiye"));
        if (card->value(QStringLiteral("Hesap")).toString() != u"Borç" || !balance.isValid() || balance.toDouble() <= 0)
            return;
        // The due-date list may still belong to another customer when CariData_Reposition ignored
        // a move. The search then finds nothing and no wrong date is shown.
        if (!due->FindFirst(QStringLiteral("CariKod=") + db::quote(card->value(0).toString())))
            return;
        // Column 1 of VadeGün is taken as the due date; the query selects *, so the table's column
        // order matters.
        const QDateTime dueDate = due->value(1).toDateTime();
        if (!dueDate.isValid())
            return;
        // Counts from the due date to today: due on the 1st and read on the 11th gives 10, while a
        // date five days ahead gives -5 and is shown as "-5 Gün".
        const qint64 days = dueDate.date().daysTo(io::Clock::today());
        m_dueDate.Label15->setCaption(QString());
        m_dueDate.Label15->setCaption(QString::number(days));
        if (days == 0)
            return;
        m_dueDate.Label15->setCaption(QString::number(days) + QStringLiteral(" Gün"));
        // The label must take its new width before it is centred. In a popup 200 wide, a label 80
        // wide goes to x = (200 - 80) / 2 = 60.
        m_dueDate.Label15->adjustSize();
        m_dueDate.Label15->move((m_dueDate.Vadefrm->width() - m_dueDate.Label15->width()) / 2, m_dueDate.Label15->y());
        m_dueDate.Vadefrm->raise();
        m_dueDate.Vadefrm->show();
    }});
}

void CustomerList::CariGrid_GotFocus()
{
    m_printPanel.Frame3->hide();
    // Label6 takes over the grid's font family and size only; its weight and other font traits
    // stay.
    QFont measuring = m_customers.Label6->font();
    measuring.setFamily(m_customers.CariGrid->font().family());
    measuring.setPointSizeF(m_customers.CariGrid->font().pointSizeF());
    m_customers.Label6->setFont(measuring);
    // Paints up to seven header labels yellow; the size test guards against a shorter array.
    for (int i = 0; i <= 6 && i < int(m_header.Label1.size()); ++i) {
        QPalette palette = m_header.Label1.at(i)->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 0));
        m_header.Label1.at(i)->setPalette(palette);
    }
    if (m_window.keyboardLoaded()) {
        // The flag is cleared together with the unloading, as CariNewCmd_Click does, so that it
        // does not claim an open keyboard that is gone.
        shell::program().KeyboardOpen = false;
        m_window.unloadKeyboard();
    }
}

void CustomerList::CariGrid_HeadClick(int column)
{
    resortList(*m_data.CariData, m_customers.CariGrid->Columns(column).DataField());
    m_customers.CariGrid->setMarqueeStyle(3);
    // Sorting puts other records on the same row numbers, so remembered swipe rows would point at
    // the wrong customers.
    m_state.SwipeStartRow = 0;
    m_state.SwipeEndRow = 0;
}

void CustomerList::CariHesCmd_Click()
{
    // Disabled before printing starts; nothing in this class enables it again.
    m_printPanel.CariHesCmd->setEnabled(false);
    m_printing.Command5_Click(1);
}

void CustomerList::CariCmd_Click(int index)
{
    // Only button 1 prints. The frame is closed for either button, after the print call has
    // returned.
    if (index == 1) {
        m_printPanel.Command5.at(2)->setText(QStringLiteral("Yazdır"));
        m_printing.Command5_Click(2);
    }
    m_statement.CariFrame->hide();
}

void CustomerList::VzgCmd_Click()
{
    // Gives the journal list the selected customer's whole journal again. If the code cannot be
    // read, the buttons below are still reset.
    core::ResumeNext({[&] { m_data.HareketData->setRecordSource(journalOf(selectedCode())); }});
    m_printPanel.Command5.at(1)->setEnabled(true);
    m_printPanel.Command5.at(2)->setText(QStringLiteral("Tümünü Yazdır"));
    m_printing.Command1_Click();
}

void CustomerList::Label15_Click()
{
    m_dueDate.Vadefrm->hide();
}

void CustomerList::Vadefrm_Click()
{
    m_dueDate.Vadefrm->hide();
}

void CustomerList::Vadefrm_MouseDown(double x, double y)
{
    VadeDragX = x;
    VadeDragY = y;
}

void CustomerList::Vadefrm_MouseUp(double x, double y)
{
    // 0,0 stands for no recorded press, so such a release does not move the popup.
    if (VadeDragX == 0 && VadeDragY == 0)
        return;
    QFrame *popup = m_dueDate.Vadefrm;
    // Moves the popup by the distance between press and release: pressed at 10,5 and released at
    // 40,25, it shifts by 30,20. ShowDueDays moves only the label inside, so the popup reopens at
    // this place.
    popup->move(popup->pos() + QPoint(qRound(x - VadeDragX), qRound(y - VadeDragY)));
    VadeDragX = x;
    VadeDragY = y;
}

bool CustomerList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_dueDate.Vadefrm)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        Vadefrm_MouseDown(at.x(), at.y());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        const QPointF at = release->position();
        // The move comes before the click. A left-button release therefore shifts the popup and
        // then closes it, while another button leaves it open at its new place.
        Vadefrm_MouseUp(at.x(), at.y());
        if (release->button() == Qt::LeftButton)
            Vadefrm_Click();
    }
    // The events are only watched; the base class's answer lets the frame handle them as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace catalogue
