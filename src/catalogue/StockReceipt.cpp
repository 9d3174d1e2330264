/*
 * Runs the goods receipt frame from the first keystroke to the posted receipt. The constructor
 * ties the signals of the boxes to handlers by index; these look a product up in StokData, fill
 * the other boxes from its card and keep the total and the save button in step with the text.
 * save() copies the boxes, the current card and the supplier code into plain values, lets
 * StockReceiptPosting check and then post them, and refreshes the lists. BusyState is raised for
 * the look-ups and the posting and goes back to idle when they end.
 */
#include "catalogue/StockReceipt.h"

#include "catalogue/ProductList.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/InputTargets.h"
#include "common/KeyCodes.h"
#include "core/base/AmountHelpers.h"
#include "core/base/ResumeNext.h"
#include "core/posting/StockReceiptPosting.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/KeyFilters.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/StockReceiptArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>

#include <optional>

namespace catalogue {

namespace {

// These are indexes into Text6 and are compared with the index the signals bring, so the numbers
// must match the order of the boxes in the area.
enum Box { Product = 0, Purchase = 1, Sale = 2, Quantity = 3, Vat = 4, Barcode = 5 };
using common::keys::kEnter;
const QString kWarning = QStringLiteral("Dikkat...");

// A field as a look-up puts it into a box: "" for an empty one.
QString shown(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? QString() : vb::CStr(value);
}

// The same rule with a format: an empty field gives "" and never reaches vb::Format.
QString formatted(const QVariant &value, const QString &format)
{
    return value.isNull() || !value.isValid() ? QString() : vb::Format(value, format);
}

// What a Tab keystroke does: the focus moves to the next control of the tab order that takes it.
void tabOn(QWidget &from)
{
    // The focus chain is a ring, so the walk ends on coming back to the starting widget; if no
    // other control takes the focus, it stays where it is.
    for (QWidget *next = from.nextInFocusChain(); next && next != &from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

StockReceipt::StockReceipt(shell::StockReceiptArea &receipt, shell::CustomerListArea &customers,
                           shell::ListViewsArea &views, shell::SharedState &state, shell::DataControlsArea &data,
                           shell::WindowServices &window)
    : m_receipt(receipt), m_customers(customers), m_views(views), m_state(state), m_data(data), m_window(window)
{
    for (int i = 0; i < int(m_receipt.Text6.size()); ++i) {
        shell::TextBox *box = m_receipt.Text6.at(i);
        // Each lambda holds its own copy of i, which lets one set of handlers serve the whole
        // array of boxes.
        connect(box, &shell::TextBox::GotFocus, this, [this, i] { Text6_GotFocus(i); });
        connect(box, &shell::TextBox::LostFocus, this, [this, i] { Text6_LostFocus(i); });
        connect(box, &shell::TextBox::KeyDown, this,
                [this, i](int &keyCode, int shift) { Text6_KeyDown(i, keyCode, shift); });
        // The key goes by reference, so what the handler writes into it gets back to the box.
        connect(box, &shell::TextBox::KeyPress, this, [this, i](int &keyAscii) { Text6_KeyPress(i, keyAscii); });
        connect(box, &shell::TextBox::Click, this, [this, i] { Text6_Click(i); });
        // textChanged fires for setText as well as for typing, so a box filled by a look-up also
        // runs Text6_Change.
        connect(box, &QLineEdit::textChanged, this, [this, i] { Text6_Change(i); });
    }
    for (int i = 0; i < int(m_receipt.StokAlCmd.size()); ++i)
        connect(m_receipt.StokAlCmd.at(i), &QPushButton::clicked, this, [this, i] { StokAlCmd_Click(i); });
}

void StockReceipt::Text6_GotFocus(int index)
{
    // The product box has a target of its own; the others add their index to a common base, so
    // Quantity gives kStockReceiptBoxes + 3.
    shell::program().InputTarget = index == Product ? common::input::kStockReceiptProduct
                                                    : float(index) + common::input::kStockReceiptBoxes;
    shell::layout::paint(*m_receipt.Text6.at(index), QPalette::Base, QColor(128, 255, 255));
    m_receipt.Text6.at(index)->selectAll();
}

void StockReceipt::Text6_LostFocus(int index)
{
    shell::layout::paint(*m_receipt.Text6.at(index), QPalette::Base, QColor(255, 255, 255));
    // With no product named, leaving another box leads back to the product box. The product box
    // itself is exempt, or the focus could not leave it while it is empty.
    if (m_receipt.Text6.at(Product)->text().isEmpty() && index != Product) {
        m_receipt.Text6.at(Product)->setFocus();
        return;
    }
    if (index != Quantity)
        return;
    shell::TextBox *quantity = m_receipt.Text6.at(Quantity);
    // Text that does not read as a number stays as typed.
    if (const std::optional<double> number = core::AmountOf(quantity->text()))
        quantity->setText(vb::Format(*number, m_state.QuantityFormat));
}

void StockReceipt::Text6_KeyDown(int, int &keyCode, int)
{
    // Enter is shared by two handlers: this one does the look-up, and Text6_KeyPress moves the
    // focus.
    if (keyCode == kEnter)
        enterLookUp();
}

void StockReceipt::Text6_KeyPress(int index, int &keyAscii)
{
    shell::TextBox *box = m_receipt.Text6.at(index);
    if (keyAscii == kEnter) {
        keyAscii = 0;
        // The product box keeps the focus after Enter. From the others it moves on like Tab, which
        // also fires Text6_LostFocus.
        if (index != Product)
            tabOn(*box);
        return;
    }
    if (index == Product) {
        keyAscii = shell::ProperCaseKey(*box, keyAscii);
        return;
    }
    // The number boxes pass the text they already hold along with the key; a result of 0 means the
    // key is refused, and the beep says so.
    keyAscii = shell::AmountKey(box->text(), keyAscii);
    if (keyAscii == 0)
        QApplication::beep();
}

void StockReceipt::Text6_Click(int index)
{
    shell::ProgramState &state = shell::program();
    // A number box opens the keypad only once a product is named and no keypad is open yet.
    if (index != Product) {
        if (state.KeypadOpen || m_receipt.Text6.at(Product)->text().isEmpty())
            return;
        state.KeypadOpen = true;
        m_window.showKeypad();
        return;
    }
    // KeyboardOpen tells the two taps apart. The first sets it and starts a new entry; the second
    // clears it, closes the keyboard and searches for what was typed, unless the box is still
    // empty.
    if (!state.KeyboardOpen) {
        state.KeyboardOpen = true;
        m_receipt.Text6.at(Product)->setText(QString());
        m_receipt.Text6.at(Barcode)->setText(QString());
        // The zeros also reach Text6_Change, which brings the total to 0 and so disables the save
        // button until a price and a quantity are in.
        for (int box : {Purchase, Sale, Quantity})
            m_receipt.Text6.at(box)->setText(QStringLiteral("0"));
        m_window.showKeyboard();
        return;
    }
    state.KeyboardOpen = false;
    if (m_window.keyboardLoaded())
        m_window.unloadKeyboard();
    if (!m_receipt.Text6.at(Product)->text().isEmpty())
        tapLookUp();
}

void StockReceipt::tapLookUp()
{
    m_state.BusyState = common::busy::kProductListMoving;
    // FindFirst moves the current row of the shared product recordset. The guard restores idle on
    // the early return and on an exception as well.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    const QString typed = m_receipt.Text6.at(Product)->text();
    const std::shared_ptr<db::Recordset> cards = m_data.StokData->Recordset();
    // The first hit wins and stays the current row. For "86" this tries a barcode equal to 86,
    // then names that begin with 86, then codes that begin with 86.
    const bool found = cards->FindFirst(QStringLiteral("Barkod=") + db::quote(typed))
                       || cards->FindFirst(ProductList::beginsWith(QStringLiteral("StokAdi"), typed))
                       || cards->FindFirst(ProductList::beginsWith(QStringLiteral("StokKod"), typed));
    if (!found) {
        // Nothing is overwritten when no card matches: the typed text stays and the focus goes to
        // the barcode box.
        m_receipt.Text6.at(Barcode)->setFocus();
        return;
    }
    m_receipt.Text6.at(Product)->setText(shown(cards->value(QStringLiteral("StokAdi"))));
    m_receipt.Text6.at(Vat)->setText(shown(cards->value(QStringLiteral("Kdv"))));
    m_receipt.Text6.at(Barcode)->setText(shown(cards->value(QStringLiteral("Barkod"))));
    m_receipt.Text6.at(Purchase)->setText(formatted(cards->value(QStringLiteral("gFiyat")), m_state.PriceFormat));
    m_receipt.Text6.at(Sale)->setText(formatted(cards->value(QStringLiteral("Fiyat")), m_state.PriceFormat));
    m_receipt.Text6.at(Quantity)->setFocus();
}

// The look-up for Enter differs from the tap: it tries barcode and name but not the code, leaves
// the VAT box alone, shows prices without PriceFormat and does not move the focus.
void StockReceipt::enterLookUp()
{
    m_state.BusyState = common::busy::kProductListMoving;
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    const QString typed = m_receipt.Text6.at(Product)->text();
    const std::shared_ptr<db::Recordset> cards = m_data.StokData->Recordset();
    if (!cards->FindFirst(QStringLiteral("Barkod=") + db::quote(typed))
        && !cards->FindFirst(ProductList::beginsWith(QStringLiteral("StokAdi"), typed)))
        return;
    m_receipt.Text6.at(Product)->setText(shown(cards->value(QStringLiteral("StokAdi"))));
    m_receipt.Text6.at(Barcode)->setText(shown(cards->value(QStringLiteral("Barkod"))));
    m_receipt.Text6.at(Purchase)->setText(shown(cards->value(QStringLiteral("gFiyat"))));
    m_receipt.Text6.at(Sale)->setText(shown(cards->value(QStringLiteral("Fiyat"))));
}

void StockReceipt::Text6_Change(int index)
{
    // Filling a box here calls this method again for that box. Each nested call finds one empty
    // box fewer, so the recursion ends after three levels at the latest. The purchase box is not
    // in the list and may stay empty.
    for (int box : {Sale, Quantity, Vat}) {
        if (m_receipt.Text6.at(box)->text().isEmpty())
            m_receipt.Text6.at(box)->setText(QStringLiteral("0"));
    }
    if (index == Sale || index == Quantity) {
        // Sale 12 and quantity 3 put 36 into the total label. The purchase price plays no part.
        const QString total = core::CalcAmount(core::AmountProduct, m_receipt.Text6.at(Sale)->text(),
                                               m_receipt.Text6.at(Quantity)->text());
        m_receipt.Label12.at(5)->setCaption(vb::Format(vb::CDbl(total), m_state.PriceFormat));
    }
    // The test reads the caption, not the product itself, so a total that PriceFormat rounds to 0
    // disables the button too, as does a caption that is no number.
    m_receipt.StokAlCmd.at(1)->setEnabled(core::AmountOf(m_receipt.Label12.at(5)->Caption()).value_or(0) != 0);
}

void StockReceipt::StokAlCmd_Click(int index)
{
    const std::optional<double> quantity = core::AmountOf(m_receipt.Text6.at(Quantity)->text());
    // Button 1 saves and leaves the frame open. Another button, or button 1 with a quantity that
    // is 0 or unreadable, closes the frame without posting.
    if (index == 1 && quantity && *quantity != 0) {
        save();
        return;
    }
    m_receipt.StokAl->hide();
}

void StockReceipt::save()
{
    // The values are matched by position with the fields of ReceiptBoxes, where the barcode comes
    // second; this is not the order of the Box indexes.
    const ReceiptBoxes boxes{m_receipt.Text6.at(Product)->text(),  m_receipt.Text6.at(Barcode)->text(),
                             m_receipt.Text6.at(Purchase)->text(), m_receipt.Text6.at(Sale)->text(),
                             m_receipt.Text6.at(Quantity)->text(), m_receipt.Text6.at(Vat)->text()};
    CurrentProduct current;
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> cards = m_data.StokData->Recordset();
        // A negative AbsolutePosition means there is no current row; current then keeps its
        // default value.
        if (cards->RecordCount() > 0 && cards->AbsolutePosition() >= 0)
            current = {true, cards->value(QStringLiteral("StokKod")).toString(),
                       cards->value(QStringLiteral("StokAdi")).toString()};
    }});
    // Left empty, this tells check() below that no supplier is selected.
    QString supplierCode;
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> customers = m_data.CariData->Recordset();
        // The main list holds customer cards only while neither the turnover nor the stock view is on.
        if (!m_views.StokChk->isChecked() && !m_views.CiroChk->isChecked() && customers->RecordCount() > 0
            && customers->AbsolutePosition() >= 0)
            supplierCode = customers->value(QStringLiteral("CariKod")).toString();
    }});
    const StockReceiptPosting posting(m_data.StokData->DatabaseName(), m_data.CariData->DatabaseName(),
                                      m_data.HareketData->DatabaseName(), m_data.IndexPrimary->DatabaseName(),
                                      m_window.yearlyNumbers());
    ReceiptRefusal refusal = ReceiptRefusal::None;
    StockReceiptPosting::Posted posted;
    m_state.BusyState = common::busy::kProductListMoving;
    try {
        // post() runs only when check() finds no reason to refuse, so posted holds real values
        // only past the switch below.
        refusal = posting.check(boxes, current, !supplierCode.isEmpty());
        if (refusal == ReceiptRefusal::None)
            posted = posting.post(boxes, current, supplierCode, m_state.TerminalNo, io::Clock::now());
    } catch (const std::exception &error) {
        // Idle comes before the message, so the state is not left busy while the box waits for an
        // answer. The boxes keep their text here and after a refusal, ready to be corrected.
        m_state.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Stok Girişi Kaydedilemedi..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   kWarning);
        return;
    }
    switch (refusal) {
    case ReceiptRefusal::None:
        break;
    case ReceiptRefusal::BlankProduct:
        m_state.BusyState = common::busy::kIdle;
        QApplication::beep();
        m_receipt.Text6.at(Product)->setFocus();
        return;
    case ReceiptRefusal::NoSupplier:
        m_state.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Dikkat Cari Seçilmedi..!"), ui::vbCritical, kWarning);
        return;
    case ReceiptRefusal::CodeTaken:
        m_state.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Dikkat Bu Stok Kodu Kayıtlı..!"), ui::vbCritical, kWarning);
        return;
    }
    m_state.CurrentDigerId = posted.digerId;
    // The lists show what the receipt wrote; the received card is made current where the list holds it.
    core::ResumeNext({
        [&] { common::BofEof(*m_data.StokData); },
        [&] {
            // Code and name must both match for the row to become current.
            m_data.StokData->Recordset()->FindFirst(QStringLiteral("StokKod=") + db::quote(posted.stokKod)
                                                    + QStringLiteral(" And StokAdi=") + db::quote(posted.stokAdi));
        },
    });
    // The product list is done; the state now names the journal lists for the refreshes that
    // follow.
    m_state.BusyState = common::busy::kJournalListMoving;
    core::ResumeNext({
        [&] { common::BofEof(*m_data.StokHarData); },
        [&] { common::BofEof(*m_data.CariHarData); },
        [&] { common::BofEof(*m_data.HareketData); },
        [&] { m_customers.CariGrid->Refresh(); },
    });
    m_state.BusyState = common::busy::kIdle;
    // Text6_Change puts 0 back into sale, quantity and VAT as they are emptied, so only product,
    // barcode and purchase end up blank. The total falls to 0 and the save button goes off.
    for (int box : {Product, Barcode, Purchase, Sale, Quantity, Vat})
        m_receipt.Text6.at(box)->setText(QString());
}

} // namespace catalogue
