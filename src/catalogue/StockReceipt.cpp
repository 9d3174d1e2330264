#include "catalogue/StockReceipt.h"

#include "catalogue/ProductList.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/InputTargets.h"
#include "common/KeyCodes.h"
#include "core/base/ResumeNext.h"
#include "core/posting/StockReceiptPosting.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "core/base/AmountHelpers.h"
#include "shell/Screen.h"
#include "shell/KeyFilters.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

namespace {

enum Box { Product = 0, Purchase = 1, Sale = 2, Quantity = 3, Vat = 4, Barcode = 5 };
using common::keys::kEnter;
const QString kWarning = QStringLiteral("Dikkat...");

// A field as a look-up puts it into a box: "" for an empty one.
QString shown(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? QString() : vb::CStr(value);
}

QString formatted(const QVariant &value, const QString &format)
{
    return value.isNull() || !value.isValid() ? QString() : vb::Format(value, format);
}

// What a Tab keystroke does: the focus moves to the next control of the tab order that takes it.
void tabOn(QWidget &from)
{
    for (QWidget *next = from.nextInFocusChain(); next && next != &from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

StockReceipt::StockReceipt(shell::Screen &form)
    : m_form(form)
{
    shell::Screen &f = m_form;
    for (int i = 0; i < int(f.Text6.size()); ++i) {
        shell::TextBox *box = f.Text6.at(i);
        connect(box, &shell::TextBox::GotFocus, this, [this, i] { Text6_GotFocus(i); });
        connect(box, &shell::TextBox::LostFocus, this, [this, i] { Text6_LostFocus(i); });
        connect(box, &shell::TextBox::KeyDown, this, [this, i](int &keyCode, int shift) { Text6_KeyDown(i, keyCode, shift); });
        connect(box, &shell::TextBox::KeyPress, this, [this, i](int &keyAscii) { Text6_KeyPress(i, keyAscii); });
        connect(box, &shell::TextBox::Click, this, [this, i] { Text6_Click(i); });
        connect(box, &QLineEdit::textChanged, this, [this, i] { Text6_Change(i); });
    }
    for (int i = 0; i < int(f.StokAlCmd.size()); ++i)
        connect(f.StokAlCmd.at(i), &QPushButton::clicked, this, [this, i] { StokAlCmd_Click(i); });
}

void StockReceipt::Text6_GotFocus(int index)
{
    shell::program().InputTarget =
        index == Product ? common::input::kStockReceiptProduct : float(index) + common::input::kStockReceiptBoxes;
    shell::layout::paint(*m_form.Text6.at(index), QPalette::Base, QColor(128, 255, 255));
    m_form.Text6.at(index)->selectAll();
}

void StockReceipt::Text6_LostFocus(int index)
{
    shell::Screen &f = m_form;
    shell::layout::paint(*f.Text6.at(index), QPalette::Base, QColor(255, 255, 255));
    if (f.Text6.at(Product)->text().isEmpty() && index != Product) {
        f.Text6.at(Product)->setFocus();
        return;
    }
    shell::TextBox *quantity = f.Text6.at(Quantity);
    if (index == Quantity && vb::IsNumeric(quantity->text()))
        quantity->setText(vb::Format(vb::CDbl(quantity->text()), f.QuantityFormat));
}

void StockReceipt::Text6_KeyDown(int, int &keyCode, int)
{
    if (keyCode == kEnter)
        enterLookUp();
}

void StockReceipt::Text6_KeyPress(int index, int &keyAscii)
{
    shell::TextBox *box = m_form.Text6.at(index);
    if (keyAscii == kEnter) {
        keyAscii = 0;
        if (index != Product)
            tabOn(*box);
        return;
    }
    if (index == Product) {
        keyAscii = shell::ProperCaseKey(*box, keyAscii);
        return;
    }
    keyAscii = shell::AmountKey(box->text(), keyAscii);
    if (keyAscii == 0)
        QApplication::beep();
}

void StockReceipt::Text6_Click(int index)
{
    shell::Screen &f = m_form;
    shell::ProgramState &state = shell::program();
    if (index != Product) {
        if (state.KeypadOpen || f.Text6.at(Product)->text().isEmpty())
            return;
        state.KeypadOpen = true;
        f.showKeypad();
        return;
    }
    if (!state.KeyboardOpen) {
        state.KeyboardOpen = true;
        f.Text6.at(Product)->setText(QString());
        f.Text6.at(Barcode)->setText(QString());
        for (int box : {Purchase, Sale, Quantity})
            f.Text6.at(box)->setText(QStringLiteral("0"));
        f.showKeyboard();
        return;
    }
    state.KeyboardOpen = false;
    if (f.keyboardLoaded())
        f.unloadKeyboard();
    if (!f.Text6.at(Product)->text().isEmpty())
        tapLookUp();
}

void StockReceipt::tapLookUp()
{
    shell::Screen &f = m_form;
    f.BusyState = common::busy::kProductListMoving;
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    const QString typed = f.Text6.at(Product)->text();
    const std::shared_ptr<db::Recordset> cards = f.StokData->Recordset();
    const bool found = cards->FindFirst(QStringLiteral("Barkod=") + db::quote(typed))
        || cards->FindFirst(ProductList::beginsWith(QStringLiteral("StokAdi"), typed))
        || cards->FindFirst(ProductList::beginsWith(QStringLiteral("StokKod"), typed));
    if (!found) {
        f.Text6.at(Barcode)->setFocus();
        return;
    }
    f.Text6.at(Product)->setText(shown(cards->value(QStringLiteral("StokAdi"))));
    f.Text6.at(Vat)->setText(shown(cards->value(QStringLiteral("Kdv"))));
    f.Text6.at(Barcode)->setText(shown(cards->value(QStringLiteral("Barkod"))));
    f.Text6.at(Purchase)->setText(formatted(cards->value(QStringLiteral("gFiyat")), f.PriceFormat));
    f.Text6.at(Sale)->setText(formatted(cards->value(QStringLiteral("Fiyat")), f.PriceFormat));
    f.Text6.at(Quantity)->setFocus();
}

void StockReceipt::enterLookUp()
{
    shell::Screen &f = m_form;
    f.BusyState = common::busy::kProductListMoving;
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    const QString typed = f.Text6.at(Product)->text();
    const std::shared_ptr<db::Recordset> cards = f.StokData->Recordset();
    if (!cards->FindFirst(QStringLiteral("Barkod=") + db::quote(typed))
        && !cards->FindFirst(ProductList::beginsWith(QStringLiteral("StokAdi"), typed)))
        return;
    f.Text6.at(Product)->setText(shown(cards->value(QStringLiteral("StokAdi"))));
    f.Text6.at(Barcode)->setText(shown(cards->value(QStringLiteral("Barkod"))));
    f.Text6.at(Purchase)->setText(shown(cards->value(QStringLiteral("gFiyat"))));
    f.Text6.at(Sale)->setText(shown(cards->value(QStringLiteral("Fiyat"))));
}

void StockReceipt::Text6_Change(int index)
{
    shell::Screen &f = m_form;
    for (int box : {Sale, Quantity, Vat}) {
        if (f.Text6.at(box)->text().isEmpty())
            f.Text6.at(box)->setText(QStringLiteral("0"));
    }
    if (index == Sale || index == Quantity) {
        const QString total = common::CalcAmount(common::AmountProduct, f.Text6.at(Sale)->text(),
                                                f.Text6.at(Quantity)->text());
        f.Label12.at(5)->setCaption(vb::Format(vb::CDbl(total), f.PriceFormat));
    }
    f.StokAlCmd.at(1)->setEnabled(vb::Val(f.Label12.at(5)->Caption()) != 0);
}

void StockReceipt::StokAlCmd_Click(int index)
{
    shell::Screen &f = m_form;
    const QString quantity = f.Text6.at(Quantity)->text();
    if (index == 1 && vb::IsNumeric(quantity) && vb::CDbl(quantity) != 0) {
        save();
        return;
    }
    f.StokAl->hide();
}

void StockReceipt::save()
{
    shell::Screen &f = m_form;
    const ReceiptBoxes boxes{f.Text6.at(Product)->text(), f.Text6.at(Barcode)->text(), f.Text6.at(Purchase)->text(),
                             f.Text6.at(Sale)->text(),    f.Text6.at(Quantity)->text(), f.Text6.at(Vat)->text()};
    CurrentProduct current;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> cards = f.StokData->Recordset();
        if (cards->RecordCount() > 0 && cards->AbsolutePosition() >= 0)
            current = {true, cards->value(QStringLiteral("StokKod")).toString(),
                       cards->value(QStringLiteral("StokAdi")).toString()};
    }});
    QString supplierCode;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> customers = f.CariData->Recordset();
        // The main list holds customer cards only while neither the turnover nor the stock view is on.
        if (!f.StokChk->isChecked() && !f.CiroChk->isChecked() && customers->RecordCount() > 0
            && customers->AbsolutePosition() >= 0)
            supplierCode = customers->value(QStringLiteral("CariKod")).toString();
    }});
    const StockReceiptPosting posting(f.StokData->DatabaseName(), f.CariData->DatabaseName(),
                                      f.HareketData->DatabaseName(), f.IndexPrimary->DatabaseName(),
                                      f.yearlyNumbers());
    ReceiptRefusal refusal = ReceiptRefusal::None;
    StockReceiptPosting::Posted posted;
    f.BusyState = common::busy::kProductListMoving;
    try {
        refusal = posting.check(boxes, current, !supplierCode.isEmpty());
        if (refusal == ReceiptRefusal::None)
            posted = posting.post(boxes, current, supplierCode, f.TerminalNo, io::Clock::now());
    } catch (const std::exception &error) {
        f.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Stok Girişi Kaydedilemedi..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   kWarning);
        return;
    }
    switch (refusal) {
    case ReceiptRefusal::None:
        break;
    case ReceiptRefusal::BlankProduct:
        f.BusyState = common::busy::kIdle;
        QApplication::beep();
        f.Text6.at(Product)->setFocus();
        return;
    case ReceiptRefusal::NoSupplier:
        f.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Dikkat Cari Seçilmedi..!"), ui::vbCritical, kWarning);
        return;
    case ReceiptRefusal::CodeTaken:
        f.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Dikkat Bu Stok Kodu Kayıtlı..!"), ui::vbCritical, kWarning);
        return;
    }
    f.CurrentDigerId = posted.digerId;
    // The lists show what the receipt wrote; the received card is made current where the list holds it.
    common::ResumeNext({
        [&] { common::BofEof(*f.StokData); },
        [&] {
            f.StokData->Recordset()->FindFirst(QStringLiteral("StokKod=") + db::quote(posted.stokKod)
                                               + QStringLiteral(" And StokAdi=") + db::quote(posted.stokAdi));
        },
    });
    f.BusyState = common::busy::kJournalListMoving;
    common::ResumeNext({
        [&] { common::BofEof(*f.StokHarData); },
        [&] { common::BofEof(*f.CariHarData); },
        [&] { common::BofEof(*f.HareketData); },
        [&] { f.CariGrid->Refresh(); },
    });
    f.BusyState = common::busy::kIdle;
    for (int box : {Product, Barcode, Purchase, Sale, Quantity, Vat})
        f.Text6.at(box)->setText(QString());
}

} // namespace catalogue
