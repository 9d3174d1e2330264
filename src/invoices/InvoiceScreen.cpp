#include "invoices/InvoiceScreen.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/Screen.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"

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

const QString kTicked = QStringLiteral("X");

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// A box's number, or nothing for an empty or non-numeric text.
std::optional<double> numberIn(const QString &text)
{
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return std::nullopt;
    return vb::CDbl(text);
}

// Decimal digits plus one, of any length.
QString incremented(QString digits)
{
    int i = int(digits.size()) - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
        digits[i] = u'0';
    if (i < 0)
        return QLatin1Char('1') + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

} // namespace

InvoiceScreen::InvoiceScreen(shell::Screen &form)
    : m_form(form)
{
    shell::Screen &f = form;
    connect(f.Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(f.FatGrid, &ui::DBGrid::dblClick, this, [this] { FatGrid_DblClick(); });
    connect(f.FatGrid, &ui::DBGrid::headClick, this, [this](int column) { FatGrid_HeadClick(column); });
    connect(f.FatDTPicker, &ui::DTPicker::change, this, [this] { FatDTPicker_Change(); });
    f.FatDTPicker->installEventFilter(this);
    connect(f.FatDuzChk, &QCheckBox::toggled, this, [this] { FatDuzChk_Click(); });
    for (int i = 0; i < int(f.Fat.size()); ++i) {
        connect(f.Fat[i], &QLineEdit::textChanged, this, [this, i] { Fat_Change(i); });
        connect(f.Fat[i], &shell::TextBox::GotFocus, this, [this, i] { Fat_GotFocus(i); });
    }
    connect(f.List2, &QListWidget::itemClicked, this, [this] { List2_Click(); });
    connect(f.NakitCmd, &QPushButton::clicked, this, [this] { NakitCmd_Click(); });
    f.FatFrame->installEventFilter(this);
    connect(f.Fatura, &db::DataControl::reposition, this, [this] { Fatura_Reposition(); });
}

bool InvoiceScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.FatDTPicker && event->type() == QEvent::FocusIn)
        FatDTPicker_GotFocus();
    if (watched == m_form.FatFrame && event->type() == QEvent::MouseButtonPress)
        FatFrame_MouseDown(shell::buttonCode(static_cast<QMouseEvent *>(event)->button()));
    return QObject::eventFilter(watched, event);
}

QString InvoiceScreen::nextNumber(const QString &stored)
{
    QString digits = stored;
    bool onlyDigits = !digits.isEmpty();
    for (const QChar c : digits)
        onlyDigits = onlyDigits && c >= u'0' && c <= u'9';
    if (!onlyDigits)
        digits = QStringLiteral("000000");
    return QLatin1Char('S') + incremented(digits);
}

QString InvoiceScreen::dayCriterion(const QDate &day)
{
    const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
    return QStringLiteral("Durum='Satış' And Tarih>=#%1 00:00:00# And Tarih<=#%1 23:59:59#").arg(date);
}

bool InvoiceScreen::plain() const
{
    return m_form.FatDuzChk->isChecked();
}

QString InvoiceScreen::conditions(View view, QVariantList &parameters) const
{
    parameters = {m_cariKod};
    QString where = QStringLiteral("CariKod=? And ") + dayCriterion(m_day);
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
    return QStringLiteral("Select * From Datam Where ") + conditions(view, parameters)
        + QStringLiteral(" And Sec='X' Order By Tarih");
}

void InvoiceScreen::show(View view)
{
    shell::Screen &f = m_form;
    m_view = view;
    QVariantList parameters;
    const QString where = conditions(view, parameters);
    f.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where ") + where
                                       + QStringLiteral(" Order By Tarih"),
                                   parameters);
    f.BusyState = common::busy::kJournalListMoving;
    common::BofEof(*f.HareketData);
}

bool InvoiceScreen::hasLines() const
{
    const db::DataControl &journal = *m_form.HareketData;
    return journal.hasRecordset() && journal.Recordset()->RecordCount() > 0;
}

void InvoiceScreen::Command4_Click()
{
    shell::Screen &f = m_form;
    if (!f.CariData->hasRecordset())
        return;
    const auto card = f.CariData->Recordset();
    if (card->Bof() || card->Eof())
        return;
    m_cariKod = textOf(card->value(QStringLiteral("CariKod")));
    m_day = io::Clock::today();
    f.DateCriterion = dayCriterion(m_day);
    show(View::Uninvoiced);

    const shell::OptionSettings settings;
    f.Fat.at(0)->setText(nextNumber(settings.text(QStringLiteral("Size"), QStringLiteral("FatNo"),
                                                  QStringLiteral("000000"))));
    static const char *const fields[] = {nullptr, "Unvan", "Adres1", "Adres2", "VergiDa", "VergiNo"};
    for (int i = 1; i <= 5; ++i)
        f.Fat.at(i)->setText(textOf(card->value(QString::fromLatin1(fields[i]))));
    f.Fat.at(9)->setText(textOf(card->value(QStringLiteral("Email"))));
    f.NakitCmd->setText(QStringLiteral("Cari Hesap"));

    tickFirstLines();
    if (hasLines())
        f.HareketData->Recordset()->MoveFirst();
    f.FatFrame->show();
    f.FatCmd.at(1)->setEnabled(hasLines());
    f.FatFrame->raise();
}

void InvoiceScreen::tickFirstLines()
{
    shell::Screen &f = m_form;
    if (!hasLines())
        return;
    const auto lines = f.HareketData->Recordset();
    if (!f.DataMevcut->hasRecordset())
        f.DataMevcut->Refresh();
    const auto stock = f.DataMevcut->Recordset();
    // One opening's ticks are one transaction that locks and writes the journal's file alone: its file is synced
    // once instead of once per line, and a failure part way leaves no line ticked rather than the first few.
    try {
        db::Database journal(f.HareketData->DatabaseName());
        db::Transaction ticking(db::Transaction::Lock::WrittenFiles, {journal});
        int n = 0;
        for (lines->MoveFirst(); !lines->Eof() && n < f.InvoiceLineLimit; lines->MoveNext()) {
            ++n;
            const QString code = textOf(lines->value(QStringLiteral("StokKod")));
            const double quantity = lines->value(QStringLiteral("Miktar")).toDouble();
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
        if (lines->EditMode() != db::Recordset::EditState::None)
            lines->CancelUpdate();
        ui::MsgBox(QStringLiteral("Satırlar İşaretlenemedi\n") + QString::fromUtf8(error.what()),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    }
}

void InvoiceScreen::FatGrid_DblClick()
{
    shell::Screen &f = m_form;
    if (!hasLines())
        return;
    const auto lines = f.HareketData->Recordset();
    if (lines->Eof() || lines->Bof())
        return;
    lines->Edit();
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

    if (count > f.InvoiceLineLimit) {
        ui::MsgBox(vb::CStr(QVariant(double(count) - double(f.InvoiceLineLimit))) + QStringLiteral(" Satır Fazla\n")
                       + QStringLiteral("Faturaya Sığmaz..!"),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
        f.FatCmd.at(1)->setEnabled(false);
    } else {
        f.FatCmd.at(1)->setEnabled(true);
    }
}

void InvoiceScreen::FatGrid_HeadClick(int column)
{
    shell::Screen &f = m_form;
    if (column != 4)
        return;
    common::BofEof(*f.HareketData);
    if (!hasLines())
        return;
    const auto lines = f.HareketData->Recordset();
    const QString mark = textOf(lines->value(QStringLiteral("Sec"))).isEmpty() ? kTicked : QString();
    for (; !lines->Eof(); lines->MoveNext()) {
        lines->Edit();
        lines->setValue(QStringLiteral("Sec"), mark);
        lines->Update();
    }
    common::BofEof(*f.HareketData);
}

void InvoiceScreen::FatDTPicker_Change()
{
    shell::Screen &f = m_form;
    if (m_cariKod.isEmpty())
        return;
    m_day = f.FatDTPicker->Value();
    f.DateCriterion = dayCriterion(m_day);
    show(View::Open);
    f.FatCmd.at(1)->setEnabled(hasLines());
    f.BusyState = common::busy::kIdle;
}

void InvoiceScreen::FatDTPicker_GotFocus()
{
    m_form.FatDuzChk->setChecked(false);
}

void InvoiceScreen::FatDuzChk_Click()
{
    shell::Screen &f = m_form;
    if (!f.FatFrame->isVisible() || m_cariKod.isEmpty())
        return;
    show(plain() ? View::All : View::Uninvoiced);
    f.FatCmd.at(1)->setEnabled(hasLines());
}

void InvoiceScreen::Fat_Change(int index)
{
    shell::Screen &f = m_form;
    if (index != 6 && index != 7)
        return;
    const std::optional<double> quantity = numberIn(f.Fat.at(7)->text());
    if (!quantity || *quantity == 0)
        return;
    if (index == 7) {
        if (const std::optional<double> price = numberIn(f.Fat.at(8)->text()))
            f.Fat.at(6)->setText(vb::Format(*quantity * *price, f.PriceFormat));
    } else if (const std::optional<double> amount = numberIn(f.Fat.at(6)->text())) {
        f.Fat.at(8)->setText(vb::Format(*amount / *quantity, f.PriceFormat));
    }
}

void InvoiceScreen::Fat_GotFocus(int index)
{
    QLineEdit *box = m_form.Fat.at(index);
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
    shell::Screen &f = m_form;
    const QListWidgetItem *item = f.List2->currentItem();
    if (!item)
        return;
    const QString code = item->text().section(QLatin1Char('\t'), 0, 0);
    db::Database stok(f.StokData->DatabaseName());
    const auto card = stok.OpenRecordset(QStringLiteral("Select Fiyat From StokKartlar Where StokKod=?"), {code});
    if (card->Eof())
        return;
    f.Fat.at(8)->setText(vb::Format(card->value(QStringLiteral("Fiyat")).toDouble(), f.PriceFormat));
    f.Fat.at(7)->setFocus();
    Fat_GotFocus(7);
}

void InvoiceScreen::NakitCmd_Click()
{
    QPushButton *button = m_form.NakitCmd;
    button->setText(button->text() == u"Cari Hesap" ? QStringLiteral("Nakit") : QStringLiteral("Cari Hesap"));
}

void InvoiceScreen::FatFrame_MouseDown(int button)
{
    if (button == 2)
        m_form.FatPop->popup(QCursor::pos());
}

void InvoiceScreen::Fatura_Reposition()
{
    shell::Screen &f = m_form;
    // Until the screen is first opened the invoice lines keep the whole table the start-up bound them to.
    if (m_cariKod.isEmpty())
        return;
    f.FatHareket->setRecordSource(QStringLiteral("Select * From FatHareket Where FatHarNo=?"),
                                  {f.Fat.at(0)->text()});
    common::BofEof(*f.FatHareket);
}

} // namespace invoices
