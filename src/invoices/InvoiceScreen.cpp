/*
 * Keeps the invoice frame tied to one customer and one day. Opening it copies the current customer
 * card into the boxes, remembers code and day, and ticks the first lines; later changes of day or
 * mode rebuild the journal list from those two values through conditions and show. The ticks live
 * in the Sec field of the journal rows, so the print only needs the query that ticked builds. An
 * empty m_cariKod means the frame has not been opened yet, and the handlers that would rebuild a
 * list then do nothing.
 */
#include "invoices/InvoiceScreen.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/AmountHelpers.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/OptionSettings.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/InvoiceFrameArea.h"
#include "shell/areas/ListViewsArea.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace invoices {

namespace {

// ticked() spells the same X inside its SQL text, so the two must change together.
const QString kTicked = QStringLiteral("X");

// A null field reads as empty text, so a caller that must tell the two apart has to test isNull
// itself.
QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Decimal digits plus one, of any length.
QString incremented(QString digits)
{
    // Working on the text keeps leading zeros and cannot overflow: 000129 becomes 000130, and
    // 999999 grows to 1000000. The caller must pass digits only.
    int i = int(digits.size()) - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i < 0)
        return QLatin1Char('1') + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

} // namespace

InvoiceScreen::InvoiceScreen(shell::ListViewsArea &views, shell::InvoiceFrameArea &invoice,
                             shell::DataControlsArea &data, shell::SharedState &state)
    : m_views(views), m_invoice(invoice), m_data(data), m_state(state)
{
    connect(m_views.Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(m_invoice.FatGrid, &ui::DBGrid::dblClick, this, [this] { FatGrid_DblClick(); });
    connect(m_invoice.FatGrid, &ui::DBGrid::headClick, this, [this](int column) { FatGrid_HeadClick(column); });
    connect(m_invoice.FatDTPicker, &ui::DTPicker::change, this, [this] { FatDTPicker_Change(); });
    m_invoice.FatDTPicker->installEventFilter(this);
    // toggled also fires when code changes the box, so each setChecked that alters it runs
    // FatDuzChk_Click too.
    connect(m_invoice.FatDuzChk, &QCheckBox::toggled, this, [this] { FatDuzChk_Click(); });
    for (int i = 0; i < int(m_invoice.Fat.size()); ++i) {
        connect(m_invoice.Fat[i], &QLineEdit::textChanged, this, [this, i] { Fat_Change(i); });
        connect(m_invoice.Fat[i], &shell::TextBox::GotFocus, this, [this, i] { Fat_GotFocus(i); });
    }
    connect(m_invoice.List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(m_invoice.NakitCmd, &QPushButton::clicked, this, [this] { NakitCmd_Click(); });
    m_invoice.FatFrame->installEventFilter(this);
    connect(m_data.Fatura, &db::DataControl::reposition, this, [this] { Fatura_Reposition(); });
}

bool InvoiceScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The handlers only look on: the base class result lets the event go on to the widget, which
    // still takes the focus or the press.
    if (watched == m_invoice.FatDTPicker && event->type() == QEvent::FocusIn)
        FatDTPicker_GotFocus();
    if (watched == m_invoice.FatFrame && event->type() == QEvent::MouseButtonPress)
        FatFrame_MouseDown(shell::buttonCode(static_cast<QMouseEvent *>(event)->button()));
    return QObject::eventFilter(watched, event);
}

QString InvoiceScreen::nextNumber(const QString &stored)
{
    // Blanks around the number, as a hand edit leaves them, are ignored as in every number the programs read.
    QString digits = stored.trimmed();
    // Starting from the empty test keeps an empty text from passing as all digits. A blank text or
    // 12A starts again at 000000 and gives S000001, while 000123 gives S000124.
    bool onlyDigits = !digits.isEmpty();
    for (const QChar c : digits)
        onlyDigits = onlyDigits && c >= u'0' && c <= u'9';
    if (!onlyDigits)
        digits = QStringLiteral("000000");
    return QLatin1Char('S') + incremented(digits);
}

QString InvoiceScreen::dayCriterion(const QDate &day)
{
    // Jet reads a date between # signs as month, day, year whatever the regional settings, so the
    // order is fixed here. The one argument fills both places, and the bounds take in the whole
    // day to its last second.
    const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
    return QStringLiteral("Durum='Satış' And Tarih>=#%1 00:00:00# And Tarih<=#%1 23:59:59#").arg(date);
}

bool InvoiceScreen::plain() const
{
    return m_invoice.FatDuzChk->isChecked();
}

QString InvoiceScreen::conditions(View view, QVariantList &parameters) const
{
    // The list is replaced, not added to, and its one value belongs to the question mark in the
    // returned text, so the two must be used together.
    parameters = {m_cariKod};
    QString where = QStringLiteral("CariKod=? And ") + dayCriterion(m_day);
    // Each view narrows the one before: All takes the customer's sales of the day, Uninvoiced
    // those with an empty Aciklama, and Open those that are also unticked.
    if (view != View::All)
        where += QStringLiteral(" And Aciklama=''");
    if (view == View::Open)
        where += QStringLiteral(" And Sec=''");
    return where;
}

QString InvoiceScreen::ticked(QVariantList &parameters) const
{
    // The view's own Sec condition gives way to the tick: lines ticked after a change of day print too.
    const View view = m_view == View::Open ? View::Uninvoiced : m_view;
    // Open's own Sec='' next to Sec='X' would match no row, which is why the view is swapped
    // first.
    return QStringLiteral("Select * From Datam Where ") + conditions(view, parameters)
           + QStringLiteral(" And Sec='X' Order By Tarih");
}

void InvoiceScreen::show(View view)
{
    // Remembered so that ticked() later selects from the view on the screen.
    m_view = view;
    QVariantList parameters;
    const QString where = conditions(view, parameters);
    m_data.HareketData->setRecordSource(
        QStringLiteral("Select * From Datam Where ") + where + QStringLiteral(" Order By Tarih"), parameters);
    // Set before the list moves. It is not reset here, so a caller that wants the idle state must
    // set it afterwards.
    m_state.BusyState = common::busy::kJournalListMoving;
    common::BofEof(*m_data.HareketData);
}

bool InvoiceScreen::hasLines() const
{
    const db::DataControl &journal = *m_data.HareketData;
    // The count is asked for only once a recordset exists, so callers can use this before the
    // journal list has been opened.
    return journal.hasRecordset() && journal.Recordset()->RecordCount() > 0;
}

void InvoiceScreen::Command4_Click()
{
    if (!m_data.CariData->hasRecordset())
        return;
    const auto card = m_data.CariData->Recordset();
    // Without a current card the method leaves before m_cariKod changes, so an earlier customer
    // and view stay valid.
    if (card->Bof() || card->Eof())
        return;
    m_cariKod = textOf(card->value(QStringLiteral("CariKod")));
    // Code and day must both be set before show, which builds its query from them.
    m_day = io::Clock::today();
    m_state.DateCriterion = dayCriterion(m_day);
    show(View::Uninvoiced);

    const shell::OptionSettings settings;
    // The number is only a proposal. InvoiceButtons stores it after a successful recording, so
    // opening and closing the screen uses none up.
    m_invoice.Fat.at(0)->setText(
        nextNumber(settings.text(QStringLiteral("Size"), QStringLiteral("FatNo"), QStringLiteral("000000"))));
    // Box 0 holds the invoice number and has no card field; the empty first entry lets the box
    // index serve as the field index.
    static const char *const fields[] = {nullptr, "Unvan", "Adres1", "Adres2", "VergiDa", "VergiNo"};
    for (int i = 1; i <= 5; ++i)
        m_invoice.Fat.at(i)->setText(textOf(card->value(QString::fromLatin1(fields[i]))));
    m_invoice.Fat.at(9)->setText(textOf(card->value(QStringLiteral("Email"))));
    m_invoice.NakitCmd->setText(QStringLiteral("Cari Hesap"));

    tickFirstLines();
    // Ticking has walked the list forward, so it goes back to its first line before the frame
    // appears.
    if (hasLines())
        m_data.HareketData->Recordset()->MoveFirst();
    m_invoice.FatFrame->show();
    m_invoice.FatCmd.at(1)->setEnabled(hasLines());
    m_invoice.FatFrame->raise();
}

void InvoiceScreen::tickFirstLines()
{
    if (!hasLines())
        return;
    const auto lines = m_data.HareketData->Recordset();
    // The stock list is refreshed only if it has never been opened; otherwise it is used as it
    // stands.
    if (!m_data.DataMevcut->hasRecordset())
        m_data.DataMevcut->Refresh();
    const auto stock = m_data.DataMevcut->Recordset();
    // One opening's ticks are one transaction that locks and writes the journal's file alone: its file is synced
    // once instead of once per line, and a failure part way leaves no line ticked rather than the first few.
    try {
        db::Database journal(m_data.HareketData->DatabaseName());
        db::Transaction ticking(db::Transaction::Lock::WrittenFiles, {journal});
        int n = 0;
        // The count is tested before each line, so a limit of 15 ticks at most 15 lines and a
        // longer list keeps the rest unticked.
        for (lines->MoveFirst(); !lines->Eof() && n < m_state.InvoiceLineLimit; lines->MoveNext()) {
            ++n;
            const QString code = textOf(lines->value(QStringLiteral("StokKod")));
            const double quantity = lines->value(QStringLiteral("Miktar")).toDouble();
            // Eksik receives what stock is left after this line: 100 in, 60 out and a quantity of
            // 15 leave 25, and a quantity of 50 leaves -10. Without a stock row it receives the
            // line's own quantity.
            double left = quantity;
            if (stock->FindFirst(QStringLiteral("StokKod=") + db::quote(code)))
                left = stock->value(QStringLiteral("Giren")).toDouble()
                       - stock->value(QStringLiteral("Cikan")).toDouble() - quantity;
            lines->Edit();
            lines->setValue(QStringLiteral("Sec"), kTicked);
            lines->setValue(QStringLiteral("Eksik"), left);
            lines->Update();
        }
        ticking.commit();
    } catch (const std::exception &error) {
        // A failure between Edit and Update leaves the row in edit state, which has to be
        // cancelled before the list can be used further.
        if (lines->EditMode() != db::Recordset::EditState::None)
            lines->CancelUpdate();
        ui::MsgBox(QStringLiteral("Satırlar İşaretlenemedi\n") + QString::fromUtf8(error.what()),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    }
}

void InvoiceScreen::FatGrid_DblClick()
{
    if (!hasLines())
        return;
    const auto lines = m_data.HareketData->Recordset();
    if (lines->Eof() || lines->Bof())
        return;
    lines->Edit();
    // Only an empty Sec that is not null gets the tick. A ticked or null field takes the other
    // branch and ends as empty text, which the condition Sec='' matches while a null would not.
    if (textOf(lines->value(QStringLiteral("Sec"))).isEmpty() && !lines->value(QStringLiteral("Sec")).isNull()) {
        lines->setValue(QStringLiteral("Sec"), kTicked);
    } else {
        if (plain())
            lines->setValue(QStringLiteral("Secc"), kTicked);
        lines->setValue(QStringLiteral("Sec"), QString());
    }
    lines->Update();
    const QString code = textOf(lines->value(QStringLiteral("StokKod")));

    // Counted without moving the list, so the journal's own handling does not run once per line.
    int count = 0;
    for (int i = 0; i < lines->positionCount(); ++i)
        count += textOf(lines->valueAt(i, QStringLiteral("Sec"))) == kTicked ? 1 : 0;
    lines->FindFirst(QStringLiteral("StokKod=") + db::quote(code));

    // Too many ticks block the print button but stay in place: 17 ticked with 15 allowed reports 2
    // too many. The button comes back when a later double click brings the count within the limit.
    if (count > m_state.InvoiceLineLimit) {
        ui::MsgBox(vb::CStr(QVariant(double(count) - double(m_state.InvoiceLineLimit)))
                       + QStringLiteral(" Satır Fazla\n") + QStringLiteral("Faturaya Sığmaz..!"),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        m_invoice.FatCmd.at(1)->setEnabled(false);
    } else {
        m_invoice.FatCmd.at(1)->setEnabled(true);
    }
}

void InvoiceScreen::FatGrid_HeadClick(int column)
{
    if (column != 4)
        return;
    common::BofEof(*m_data.HareketData);
    if (!hasLines())
        return;
    const auto lines = m_data.HareketData->Recordset();
    // The row the list stands on decides for all of them, and the mark is fixed before the loop,
    // so a mixed list ends up uniform.
    const QString mark = textOf(lines->value(QStringLiteral("Sec"))).isEmpty() ? kTicked : QString();
    for (; !lines->Eof(); lines->MoveNext()) {
        lines->Edit();
        lines->setValue(QStringLiteral("Sec"), mark);
        lines->Update();
    }
    common::BofEof(*m_data.HareketData);
}

void InvoiceScreen::FatDTPicker_Change()
{
    if (m_cariKod.isEmpty())
        return;
    m_day = m_invoice.FatDTPicker->Value();
    m_state.DateCriterion = dayCriterion(m_day);
    // The list is rebuilt for the new day without its ticked lines, and nothing is ticked
    // automatically as it is at opening.
    show(View::Open);
    m_invoice.FatCmd.at(1)->setEnabled(hasLines());
    // show has left the moving state behind, so it is ended here once the list stands on the new
    // day.
    m_state.BusyState = common::busy::kIdle;
}

void InvoiceScreen::FatDTPicker_GotFocus()
{
    // Going to the date leaves plain mode. If the box was ticked, its toggled signal also rebuilds
    // the list.
    m_invoice.FatDuzChk->setChecked(false);
}

void InvoiceScreen::FatDuzChk_Click()
{
    // The box can also be cleared by code while the frame is hidden, and then the list must stay
    // as it is.
    if (!m_invoice.FatFrame->isVisible() || m_cariKod.isEmpty())
        return;
    show(plain() ? View::All : View::Uninvoiced);
    m_invoice.FatCmd.at(1)->setEnabled(hasLines());
}

void InvoiceScreen::Fat_Change(int index)
{
    if (index != 6 && index != 7)
        return;
    const std::optional<double> quantity = core::AmountOf(m_invoice.Fat.at(7)->text());
    // An unreadable or zero quantity stops here, which also protects the division below.
    if (!quantity || *quantity == 0)
        return;
    if (index == 7) {
        // Setting box 6 calls this method again for index 6. Quantity 4 and price 2.5 set the
        // amount to 10, which sets the price to 10 / 4 = 2.5; a change of box 8 is ignored, so the
        // chain ends there.
        if (const std::optional<double> price = core::AmountOf(m_invoice.Fat.at(8)->text()))
            m_invoice.Fat.at(6)->setText(vb::Format(*quantity * *price, m_state.PriceFormat));
    } else if (const std::optional<double> amount = core::AmountOf(m_invoice.Fat.at(6)->text())) {
        m_invoice.Fat.at(8)->setText(vb::Format(*amount / *quantity, m_state.PriceFormat));
    }
}

void InvoiceScreen::Fat_GotFocus(int index)
{
    // The box is also the timer's context object, so if it is destroyed first the delayed call is
    // dropped and never uses a dead pointer.
    QLineEdit *box = m_invoice.Fat.at(index);
    box->selectAll();
    // A tap gives the focus before its press reaches the box, and the press then puts the caret under the finger;
    // the whole text is selected again once it has passed, so that typing replaces it.
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus())
            box->selectAll();
    });
}

void InvoiceScreen::List2_Click()
{
    const QListWidgetItem *item = m_invoice.List2->currentItem();
    if (!item)
        return;
    // The stock code is the part before the first tab; an item without a tab is taken whole.
    const QString code = item->text().section(QLatin1Char('\t'), 0, 0);
    db::Database stok(m_data.StokData->DatabaseName());
    const auto card = stok.OpenRecordset(QStringLiteral("Select Fiyat From StokKartlar Where StokKod=?"), {code});
    if (card->Eof())
        return;
    m_invoice.Fat.at(8)->setText(vb::Format(card->value(QStringLiteral("Fiyat")).toDouble(), m_state.PriceFormat));
    m_invoice.Fat.at(7)->setFocus();
    // setFocus raises no focus event on a box that already has the focus, so the selection is
    // asked for directly.
    Fat_GotFocus(7);
}

void InvoiceScreen::NakitCmd_Click()
{
    QPushButton *button = m_invoice.NakitCmd;
    // The caption is the only state of this button here: any text other than "Cari Hesap" turns
    // back into it.
    button->setText(button->text() == u"Cari Hesap" ? QStringLiteral("Nakit") : QStringLiteral("Cari Hesap"));
}

void InvoiceScreen::FatFrame_MouseDown(int button)
{
    if (button == 2)
        m_invoice.FatPop->popup(QCursor::pos());
}

void InvoiceScreen::Fatura_Reposition()
{
    // Until the screen is first opened the invoice lines keep the whole table the start-up bound them to.
    if (m_cariKod.isEmpty())
        return;
    // The number comes from box 0, not from the row Fatura moved to. PrintInvoice searches Fatura
    // by the same text, so header and lines belong to one invoice when it prints.
    m_data.FatHareket->setRecordSource(QStringLiteral("Select * From FatHareket Where FatHarNo=?"),
                                       {m_invoice.Fat.at(0)->text()});
    common::BofEof(*m_data.FatHareket);
}

} // namespace invoices
