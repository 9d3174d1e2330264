/*
 * Turns typing, keys and taps in the customer and product boxes into searches of the two lists,
 * then fills the boxes, the price and the balance from the record found. Typing moves a list, key
 * release completes the name, Enter looks the text up, and a tap either opens the on-screen
 * keyboard or closes it and searches. The handlers share BusyState, which is raised around list
 * changes and put back to idle by scope guards, and InputTarget, which the focus handler sets and
 * the tap handlers read afterwards.
 */
#include "sales/EntrySearch.h"

#include "catalogue/CustomerCardEntry.h"
#include "catalogue/ProductList.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/InputTargets.h"
#include "common/KeyCodes.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/ComboBox.h"
#include "shell/CustomerQuery.h"
#include "shell/KeyFilters.h"
#include "shell/KeyboardRouting.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/ProductListArea.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace sales {

namespace {

using common::keys::kBackspace;
using common::keys::kDelete;
using common::keys::kEnter;
constexpr int kCustomerBox = 0;
constexpr int kProductBox = 1;

const QString kAllGroups = QStringLiteral("Tüm Guruplar");
// The leading space matters: this text is cut off the default query and later appended straight
// after a filter.
const QString kOrderByName = QStringLiteral(" Order By Unvan Asc");

// The default customer list without its order, so that a filter can be added before it.
QString defaultCustomersUnordered()
{
    // The default query must end in exactly kOrderByName, since chop removes that many characters
    // whatever they are.
    QString source = shell::CustomerQuery::allGroups();
    Q_ASSERT(source.endsWith(kOrderByName));
    source.chop(kOrderByName.size());
    return source;
}

} // namespace

EntrySearch::EntrySearch(const Areas &areas, catalogue::CustomerCardEntry &cards, catalogue::ProductList &productList)
    : m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers), m_products(areas.products),
      m_options(areas.options), m_state(areas.state), m_data(areas.data), m_window(areas.window), m_cards(cards),
      m_productList(productList)
{
    // The index is captured by value, so each box's handlers keep their own number after the loop
    // ends.
    for (int i = 0; i < int(m_entry.Text1.size()); ++i) {
        shell::TextBox *box = m_entry.Text1.at(std::size_t(i));
        connect(box, &QLineEdit::textChanged, this, [this, i] { guarded([&] { Text1_Change(i); }); });
        connect(box, &shell::TextBox::KeyUp, this,
                [this, i](int keyCode, int) { guarded([&] { Text1_KeyUp(i, keyCode); }); });
        connect(box, &shell::TextBox::GotFocus, this, [this, i] { guarded([&] { Text1_GotFocus(i); }); });
        connect(box, &shell::TextBox::Click, this, [this, i] { guarded([&] { Text1_Click(i); }); });
        // Key codes arrive by reference here and in KeyPress, so what a handler writes into them
        // goes back to the box that sent the signal.
        connect(box, &shell::TextBox::KeyDown, this,
                [this, i](int &keyCode, int) { guarded([&] { Text1_KeyDown(i, keyCode); }); });
        connect(box, &shell::TextBox::KeyPress, this,
                [this, i](int &keyAscii) { guarded([&] { Text1_KeyPress(i, keyAscii); }); });
    }
}

// Runs one handler and turns a std::exception into a message box, so that it does not escape
// through the signal that called it. The scope guards inside the step have already unwound by
// then, so BusyState is idle again before the message appears.
template <typename Step>
void EntrySearch::guarded(Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Arama yapılamadı..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   QStringLiteral("Dikkat"));
    }
}

// Shares the product list's matching rule, so a prefix means the same in both places.
QString EntrySearch::beginsWith(const QString &field, const QString &typed)
{
    return catalogue::ProductList::beginsWith(field, typed);
}

// Only the value is quoted; the field goes into the criterion as it is and must be a plain column
// name.
QString EntrySearch::equals(const QString &field, const QString &value)
{
    return field + QLatin1Char('=') + db::quote(value);
}

QString EntrySearch::nameField(int index) const
{
    if (index == kProductBox)
        return QStringLiteral("StokAdi");
    // The main list is searched by the name its first column shows, whichever view put it there: a customer's
    // title, a product's name in the stock levels, the customer of a journal line in the turnover view.
    const QString shown = m_customers.CariGrid->Columns(0).DataField();
    return shown.isEmpty() ? QStringLiteral("Unvan") : shown;
}

bool EntrySearch::barcodeMode() const
{
    return shell::searchMode(m_header) == shell::kBarcodeSearch;
}

// Follows the typing in product search mode by moving the matching list to the first name that
// begins with the text. Blank text, or text without a match, leaves the list where it is.
void EntrySearch::Text1_Change(int index)
{
    shell::TextBox *box = m_entry.Text1.at(std::size_t(index));
    const QString typed = box->text();
    if (shell::searchMode(m_header) != shell::kProductSearch || typed.trimmed().isEmpty())
        return;
    // Moving a list runs its record-change handler, which may write the current name into this very box; the
    // typed text and caret are put back so that typing goes on where the user is (the completion on key release
    // is what fills in the rest).
    const int caret = box->cursorPosition();
    const auto keepTyped = qScopeGuard([&] {
        if (box->text() != typed) {
            // Without the blocker, putting the text back would emit textChanged and enter this
            // handler again.
            const QSignalBlocker quiet(box);
            box->setText(typed);
            box->setCursorPosition(caret);
        }
    });
    const bool product = index == kProductBox;
    db::DataControl *list = product ? m_data.StokData : m_data.CariData;
    const QString field = nameField(index);
    const std::shared_ptr<db::Recordset> rows = list->Recordset();
    if (standsOn(*rows, field, typed))
        return;
    if (!rows->FindFirst(beginsWith(field, typed)))
        return;
    if (product) {
        m_products.StokGrid->setCol(1);
        m_entry.Text2.at(0)->setText(vb::CStr(rows->value(QStringLiteral("Fiyat"))));
    } else {
        m_customers.CariGrid->setCol(0);
    }
}

// The list's record change writes the current card's name into the box; searching for it again would move the
// list from the chosen card to the first of the same name (two customers called alike, one product listed twice).
bool EntrySearch::standsOn(db::Recordset &rows, const QString &field, const QString &name)
{
    // The count and both end checks come first because there is no current record to read
    // otherwise. The comparison is exact and case-sensitive, so "ali" on a record named "Ali"
    // still triggers a search.
    return rows.RecordCount() > 0 && !rows.Bof() && !rows.Eof() && rows.value(field).toString() == name;
}

// Completes the typed text to the first name that begins with it and selects the added part, so
// the next key typed replaces it. Deleting keys are left out, as the completion would at once
// bring back what was deleted.
void EntrySearch::Text1_KeyUp(int index, int keyCode)
{
    shell::TextBox *box = m_entry.Text1.at(std::size_t(index));
    if (keyCode == kBackspace || keyCode == kDelete || keyCode == kEnter || box->text() == u"*")
        return;
    // A scanner types into the product box: completing its digits to a name would spoil the code it sends.
    if (barcodeMode())
        return;
    const bool product = index == kProductBox;
    db::DataControl *list = product ? m_data.StokData : m_data.CariData;
    const QString field = nameField(index);
    bool found = false;
    {
        // The busy state covers just the search; it is idle again before the box text changes
        // below.
        m_state.BusyState = common::busy::kListRefilling;
        const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
        found = list->Recordset()->FindFirst(beginsWith(field, box->text()));
    }
    if (!found)
        return;
    // With a selection present, typing ends where the selection starts, so that is where the new
    // selection has to begin.
    const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    // With the on-screen keyboard open the product list still moves to the match, but the box
    // keeps just what was typed.
    if (product && shell::program().KeyboardOpen)
        return;
    const QString name = list->Recordset()->value(field).toString();
    // This fires Text1_Change, which returns early because the list already stands on this name.
    box->setText(name);
    // Typing "ab" with the caret at 2 and finding "abcde" selects 3 characters from position 2,
    // that is "cde".
    box->setSelection(caret, int(box->text().size()) - caret);
}

void EntrySearch::Text1_GotFocus(int index)
{
    // While openKeyboardFor reloads the product list, a focus change must neither switch the input
    // target nor refill the box.
    if (m_state.BusyState == common::busy::kProductListMoving)
        return;
    // Recorded even when the box already has text, because openKeyboardFor and lookUpTyped decide
    // by this value which list to work on.
    shell::program().InputTarget = float(index);
    shell::TextBox *box = m_entry.Text1.at(std::size_t(index));
    if (!box->text().isEmpty())
        return;
    // An empty box takes the name of the list's current record; with an empty list it stays blank.
    if (index == kProductBox) {
        const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
        if (products->RecordCount() > 0)
            box->setText(products->value(QStringLiteral("StokAdi")).toString());
        return;
    }
    {
        m_state.BusyState = common::busy::kBulkWork;
        const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
        common::BofEof(*m_data.CariData);
    }
    const std::shared_ptr<db::Recordset> customers = m_data.CariData->Recordset();
    if (customers->RecordCount() > 0)
        box->setText(customers->value(nameField(index)).toString());
}

// Taps alternate: openKeyboardFor sets KeyboardOpen, so the next tap searches, and lookUpTyped
// clears it again.
void EntrySearch::Text1_Click(int index)
{
    if (shell::program().KeyboardOpen)
        lookUpTyped();
    else
        openKeyboardFor(index);
}

// Puts the lists back to their unsearched state, opens the on-screen keyboard and empties the box
// for new text. The customer list is reset whichever box was tapped, and it keeps the chosen group
// only when the customer box is the input target.
void EntrySearch::openKeyboardFor(int index)
{
    shell::ProgramState &state = shell::program();
    // The busy state is also reset by hand below; this guard covers a query that throws in
    // between.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    const QString &group = m_state.CustomerGroup;
    // The group filter has to stand before the order clause, so the query is taken apart and
    // joined again. It begins with And, which relies on the default query having a Where clause.
    if (state.InputTarget == common::input::kCustomerBox && !group.isEmpty() && group != kAllGroups)
        m_data.CariData->setRecordSource(defaultCustomersUnordered() + QStringLiteral(" And Gurup=?") + kOrderByName,
                                         {group});
    else
        m_data.CariData->setRecordSource(shell::CustomerQuery::allGroups());
    m_state.BusyState = common::busy::kBulkWork;
    common::BofEof(*m_data.CariData);
    m_state.BusyState = common::busy::kIdle;
    // In barcode mode the scanner fills the product box, so no keyboard opens and the text stays.
    if (index == kProductBox && barcodeMode())
        return;
    state.KeyboardOpen = true;
    if (state.KeyboardClosedMark == 999)
        state.KeyboardClosedMark = 0;
    if (index == kProductBox) {
        // This particular state makes Text1_GotFocus return at once while the product list is
        // reloaded.
        m_state.BusyState = common::busy::kProductListMoving;
        m_data.StokData->setRecordSource(
            QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC"));
        common::BofEof(*m_data.StokData);
        m_state.BusyState = common::busy::kIdle;
    }
    m_window.showKeyboard();
    // Clearing fires Text1_Change, which ignores empty text, so the lists do not move.
    m_entry.Text1.at(std::size_t(index))->clear();
}

// Closes the keyboard and searches for the typed text. The list is chosen by InputTarget, not by
// the box tapped, and a target other than the customer box means a product search. The busy state
// holds until the whole look-up returns.
void EntrySearch::lookUpTyped()
{
    shell::ProgramState &state = shell::program();
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    if (m_window.keyboardLoaded())
        m_window.unloadKeyboard();
    state.KeyboardOpen = false;
    m_state.BusyState = common::busy::kListRefilling;
    if (state.InputTarget == common::input::kCustomerBox)
        lookUpCustomerByTap();
    else
        lookUpProductByTap();
}

// Refills the customer list by the stored setting, then looks for the typed text as a title or
// card number. A hit fills the box, the balance and the caption of header label 5; a miss opens a
// new card with the text.
void EntrySearch::lookUpCustomerByTap()
{
    shell::TextBox *box = m_entry.Text1.at(kCustomerBox);
    // Taken before the list is refilled, so a new card starts from the text as it was typed,
    // without outer spaces.
    const QString kept = box->text().trimmed();

    const QString wholesale = io::GetSetting(io::exeName(), QStringLiteral("Size"), QStringLiteral("Toptan"),
                                             QStringLiteral("False"));
    QString source = QStringLiteral("Select * From CariKartlar Where HesKullan=False And ");
    QVariantList values;
    // A missing setting reads as "False" and narrows the list to one group. Any other value lists
    // all groups except the codes and the group excluded below, and then the query has no
    // placeholder and values stays empty.
    if (wholesale == u"False") {
        source += QStringLiteral("Gurup=?");
        const shell::ComboBox &groups = *m_customers.GurupCombo;
        // Index 0 and no selection (-1) both fall back to the default group; the combo's text
        // counts from index 1 on.
        values << (groups.ListIndex() > 0 ? groups.Text() : QStringLiteral("Müşteri"));
    } else {
        source += QStringLiteral("LCase(Gurup)<>'plasiyer' And Left(CariKod,1)<>'=' And CariKod<>'Merkez'");
    }
    m_data.CariData->setRecordSource(source + kOrderByName, values);
    m_data.CariData->Refresh();

    const QString typed = box->text();
    std::shared_ptr<db::Recordset> customers = m_data.CariData->Recordset();
    QString lowered = typed;
    // Only the two Turkish capital i letters are replaced, each by its own small form: "IŞIK"
    // becomes "ıŞıK" and "İpek" becomes "ipek".
    lowered.replace(QStringLiteral("İ"), QStringLiteral("i")).replace(QLatin1Char('I'), QStringLiteral("ı"));
    // The tries stop at the first hit, so a title that begins with the typed text wins over an
    // equal card number, and the lowered spelling is tried last.
    const bool found = customers->FindFirst(beginsWith(QStringLiteral("Unvan"), typed))
                       || customers->FindFirst(equals(QStringLiteral("KartNo"), typed))
                       || customers->FindFirst(beginsWith(QStringLiteral("Unvan"), lowered));
    if (!found) {
        m_window.showKeyboard();
        m_cards.open(kept);
        return;
    }
    box->setText(customers->value(QStringLiteral("Unvan")).toString());
    // A wholesale customer narrows the list to that group; for others the list keeps the query set
    // above.
    if (customers->value(QStringLiteral("Gurup")).toString() == u"Toptan") {
        m_data.CariData->setRecordSource(
            QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup='Toptan' Order By Unvan Asc"));
        m_header.Label1.at(5)->setCaption(QStringLiteral(" Ödeme"));
    } else {
        m_header.Label1.at(5)->setCaption(QStringLiteral(" Tahsilat"));
    }
    common::BofEof(*m_data.CariData);
    customers = m_data.CariData->Recordset();
    // The list may have been reloaded and need not stand on the customer any more, so the title is
    // searched again before the balance is read.
    customers->FindFirst(equals(QStringLiteral("Unvan"), box->text()));
    m_header.Label5->setCaption(vb::CStr(customers->value(QStringLiteral("Bakiye"))));
    m_customers.CariGrid->setFocus();
}

// Narrows the product list to names matching the typed text and moves to the first that begins
// with it. Without such a name the new product form opens, even if the pattern returned rows.
void EntrySearch::lookUpProductByTap()
{
    shell::TextBox *box = m_entry.Text1.at(kProductBox);
    // A serial number from an earlier scan must not stay attached to a product chosen by name.
    m_state.ScannedSerial.clear();
    m_state.ScannedSerialStokKod.clear();
    m_state.FindText = box->text();
    m_data.StokData->setRecordSource(
        QStringLiteral("Select * From StokKartlar Where StokGizle=False And StokAdi Like ? Order By StokAdi ASC"),
        {shell::KeyboardRouting::productPattern(m_state.FindText)});
    m_data.StokData->Refresh();
    const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
    if (!products->FindFirst(beginsWith(QStringLiteral("StokAdi"), box->text()))) {
        m_window.showKeyboard();
        m_productList.openNewProduct();
        return;
    }
    box->setText(products->value(QStringLiteral("StokAdi")).toString());
    m_entry.Text2.at(0)->setText(vb::CStr(products->value(QStringLiteral("Fiyat"))));
    m_entry.Text2.at(1)->setFocus();
}

void EntrySearch::Text1_KeyDown(int index, int &keyCode)
{
    if (keyCode != kEnter)
        return;
    // Enter in the customer box moves on to whichever list is showing: the customer grid if
    // visible, otherwise the product grid.
    if (index == kCustomerBox) {
        if (m_customers.CariGrid->isVisible())
            m_customers.CariGrid->setFocus();
        else
            m_products.StokGrid->setFocus();
        return;
    }
    // The key code stays 13: the box would otherwise swallow the key before its key-press handler, which does
    // the full look-up and drops the character.
    quickProductLookUp();
}

void EntrySearch::Text1_KeyPress(int index, int &keyAscii)
{
    // The case filter runs on every key first, and Enter is recognised by the value it returns.
    keyAscii = shell::ProperCaseKey(*m_entry.Text1.at(std::size_t(index)), keyAscii);
    if (keyAscii != kEnter)
        return;
    // Zero drops the character, so Enter itself never reaches the box.
    keyAscii = 0;
    if (index == kCustomerBox)
        showCustomerJournal();
    else
        fullProductLookUp();
}

// Loads the journal lines of the first customer whose title begins with the typed text, newest
// first. Without a match the card form opens with that text and the journal stays as it was.
void EntrySearch::showCustomerJournal()
{
    const QString typed = m_entry.Text1.at(kCustomerBox)->text();
    const std::shared_ptr<db::Recordset> customers = m_data.CariData->Recordset();
    if (!customers->FindFirst(beginsWith(QStringLiteral("Unvan"), typed))) {
        m_cards.open(typed);
        return;
    }
    // The customer code is read by position, so the first column of the customer list's query must
    // be CariKod.
    m_data.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih Desc"),
                                        {customers->value(0)});
    common::BofEof(*m_data.HareketData);
}

// First half of Enter in the product box, run on key down: an exact barcode or name is replaced by
// the product's name and the amount set to 1. A miss changes neither box. It also clears the
// scanned serial, which fullProductLookUp relies on because it does not clear it itself.
void EntrySearch::quickProductLookUp()
{
    m_state.ScannedSerial.clear();
    m_state.ScannedSerialStokKod.clear();
    shell::TextBox *box = m_entry.Text1.at(kProductBox);
    const QString typed = box->text();
    const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
    if (!products->FindFirst(equals(QStringLiteral("Barkod"), typed))
        && !products->FindFirst(equals(QStringLiteral("StokAdi"), typed)))
        return;
    // Read by position, so the second column of the product list must hold the name; the key press
    // that follows searches for this text.
    box->setText(products->value(1).toString());
    m_entry.Text2.at(1)->setText(QStringLiteral("1"));
}

// Tries barcode, stock code and name in that order, each as an exact match. A hit leaves the
// product list standing on the record, which is where the caller reads it.
bool EntrySearch::findProduct(const QString &text)
{
    const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
    return products->FindFirst(equals(QStringLiteral("Barkod"), text))
           || products->FindFirst(equals(QStringLiteral("StokKod"), text))
           || products->FindFirst(equals(QStringLiteral("StokAdi"), text));
}

// Second half of Enter, run on key press: searches the product list, then the serial numbers, and
// fills in name and price. A text that matches nothing empties the box.
void EntrySearch::fullProductLookUp()
{
    shell::TextBox *box = m_entry.Text1.at(kProductBox);
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    m_state.BusyState = common::busy::kListRefilling;
    // The price is zeroed before the search, so a miss cannot leave the previous product's price
    // beside an empty box.
    m_entry.Text2.at(0)->setText(QStringLiteral("0"));
    const QString typed = box->text();
    bool found = findProduct(typed);
    if (!found) {
        const std::shared_ptr<db::Recordset> serials = m_data.SeriNoData->Recordset();
        if (serials->FindFirst(equals(QStringLiteral("barcode"), typed))) {
            const QString serial = serials->value(QStringLiteral("barcode")).toString();
            const QString stokKod = serials->value(QStringLiteral("StokKod")).toString();
            // The serial leads to its product through the stock code: a serial stored with code K7
            // counts as found only if the current product list contains K7.
            found = m_data.StokData->Recordset()->FindFirst(equals(QStringLiteral("StokKod"), stokKod));
            // The number is kept only with the product it led to, so that a sale never posts a serial number
            // against another product.
            if (found) {
                m_state.ScannedSerial = serial;
                m_state.ScannedSerialStokKod = stokKod;
            }
        }
    }
    if (!found) {
        box->clear();
        return;
    }
    const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
    box->setText(products->value(QStringLiteral("StokAdi")).toString());
    m_entry.Text2.at(0)->setText(vb::Format(products->value(QStringLiteral("Fiyat")), m_state.PriceFormat));
    // With this option checked the line is confirmed at once; otherwise the focus moves to the
    // amount box. In both cases the busy state is still kListRefilling while the click or the
    // pending events run, because the guard resets it on return.
    if (m_options.SecimTamam->isChecked()) {
        m_entry.Command2->click();
    } else {
        m_entry.Text2.at(1)->setFocus();
        QCoreApplication::processEvents();
    }
}

} // namespace sales
