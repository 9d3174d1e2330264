/*
 * Turns taps on the header and entry-line labels into changes of mode, search, price level,
 * payment type, line kind and total. A tap on a Label1 caption disables the window while it works,
 * so focus moves are queued in m_afterEnable and made by enableWindow at the end. The mode tap is
 * the largest path: modeTap finds the customer and then either opens the entry line or returns to
 * the customer list. The label captions serve as state: handlers read the current caption to
 * choose the next one, so their texts must match exactly. Totals are read through sumOf, which
 * uses the connection and recordset in the shared state.
 */
#include "sales/EntryHeader.h"

#include "catalogue/CustomerList.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/AmountHelpers.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Waits.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/BarcodeReaderLink.h"
#include "shell/CustomerQuery.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/OptionSettings.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/BarcodeReaderArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/DueDateArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/JournalListArea.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/ProductListArea.h"
#include "shell/areas/SerialFrameArea.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <optional>
#include <stdexcept>

namespace sales {

namespace {

const QColor kYellow(255, 255, 0);

// Searched for inside the customer's name, so a longer name containing it also counts.
const QString kWalkIn = QStringLiteral("Muhtelif Müşteri");
const QString kQuantityHint = QStringLiteral(" Miktar Formatı Değiştrimek İçin Miktar Yazısına Klik Atın ");

// Positions in Label1. The numbers differ from those of the amount boxes, so Label1_Click
// translates between them.
enum HeaderLabel { Mode = 0, SearchMode = 1, PriceLevel = 2, Quantity = 3, Collection = 5, Discount = 6 };

QString journalOldestFirst(const QString &cariKod)
{
    return QStringLiteral("Select * From Datam Where CariKod=") + db::quote(cariKod)
           + QStringLiteral(" Order By Tarih Asc");
}

// The calls in this class sit inside a ResumeNext step or a try block, so a card that cannot be
// read ends that step or is reported.
QString cardText(const shell::DataControlsArea &data, const QString &field)
{
    return vb::CStr(data.CariData->Recordset()->value(field));
}

bool hasRows(const db::DataControl &control)
{
    return control.Recordset()->RecordCount() > 0;
}

} // namespace

EntryHeader::EntryHeader(const Areas &areas)
    : m_header(areas.header), m_entry(areas.entry), m_customers(areas.customers), m_products(areas.products),
      m_journal(areas.journal), m_printPanel(areas.printPanel), m_dueDate(areas.dueDate),
      m_serialFrame(areas.serialFrame), m_reader(areas.reader), m_state(areas.state), m_data(areas.data),
      m_window(areas.window)
{
    // The lambda carries the label's position, so one handler serves all captions.
    for (int i = 0; i < int(m_header.Label1.size()); ++i)
        connect(m_header.Label1.at(i), &shell::Label::Click, this, [this, i] { Label1_Click(i); });
    connect(m_header.Label3, &shell::Label::Click, this, [this] { Label3_Click(); });
    connect(m_entry.Label4, &shell::Label::Click, this, [this] { Label4_Click(); });
    connect(m_header.Label5, &shell::Label::Click, this, [this] { Label5_Click(); });
    connect(m_entry.Label2, &shell::Label::Change, this, [this] { Label2_Change(); });
    connect(m_reader.Label11, &shell::Label::Change, this, [this] { Label11_Change(); });
}

QString EntryHeader::dayCriterion(const QDate &day)
{
    // Jet reads a date between # signs month first, so 5 March must be written 03/05 whatever the
    // regional settings are. Both bounds are included, from the first to the last second of the
    // day.
    const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
    return QStringLiteral("Tarih>=#%1 00:00:00# And Tarih<=#%1 23:59:59#").arg(date);
}

// Moves one level on and skips a level without a price. With prices 10, 0, 0 and 8, "1.Fiyat"
// leads to the empty second level and so to "Özel" with 8; if the special price were 0 too, it
// would lead back to "1.Fiyat" with 10.
EntryHeader::Level EntryHeader::nextPriceLevel(const QString &caption, const std::array<double, 4> &levels)
{
    // An unknown caption keeps price 0 and is therefore settled by the fallback below.
    Level next{caption, 0};
    if (caption == u"1.Fiyat")
        next = {QStringLiteral("2.Fiyat"), levels[1]};
    else if (caption == u"2.Fiyat")
        next = {QStringLiteral("3.Fiyat"), levels[2]};
    else if (caption == u"3.Fiyat")
        next = {QStringLiteral("Özel"), levels[3]};
    else if (caption == u"Özel")
        next = {QStringLiteral("1.Fiyat"), levels[0]};
    // The special price is preferred over the first price. If both are 0, the result is "1.Fiyat"
    // with 0.
    if (next.price == 0 && levels[3] != 0)
        next = {QStringLiteral("Özel"), levels[3]};
    else if (next.price == 0)
        next = {QStringLiteral("1.Fiyat"), levels[0]};
    return next;
}

void EntryHeader::focusLater(QWidget *control)
{
    // The control is captured by pointer and focused when enableWindow runs the queue.
    m_afterEnable.push_back([control] { control->setFocus(); });
}

void EntryHeader::enableWindow()
{
    m_window.mainWindow().setEnabled(true);
    // A disabled window takes no focus: the moves asked for meanwhile are made now.
    const std::vector<std::function<void()>> pending = std::move(m_afterEnable);
    // The queue is emptied before its steps run, so a step that asks for another move adds to a
    // fresh list instead of the one being walked.
    m_afterEnable.clear();
    // One failing step does not keep the later ones from running.
    for (const auto &step : pending)
        core::ResumeNext({step});
}

void EntryHeader::Label1_Click(int index)
{
    // Moves left over from an earlier tap must not be made at the end of this one.
    m_afterEnable.clear();
    core::ResumeNext({
        [&] { shell::setBarcodeReaderOn(m_reader.BarScanner, false); },
        [&] {
            m_header.Label1.at(index)->setEnabled(false);
            m_header.Label1.at(index)->setEnabled(true);
        },
        [&] { ui::doEvents(); },
        [&] { m_window.mainWindow().setEnabled(false); },
    });
    // Whatever fails below, the window is usable again afterwards.
    const auto enable = qScopeGuard([this] { enableWindow(); });

    switch (index) {
    case SearchMode:
        searchModeTap();
        break;
    case PriceLevel:
        priceLevelTap();
        break;
    case Quantity:
    case Collection:
    case Discount:
        // The caption index becomes a box index: Label1(3) leads to quantity box 1, Label1(5) to
        // collection box 2 and Label1(6) to discount box 3.
        core::ResumeNext({[&] { focusLater(m_entry.Text2.at(index == Quantity ? 1 : index == Collection ? 2 : 3)); }});
        break;
    case Mode:
        // False means that the view did not change, so the captions below must stay. The window is
        // still enabled by the guard.
        if (!modeTap())
            return;
        core::ResumeNext({
            [&] { m_window.unloadKeypad(); },
            [&] {
                // modeTap has already switched the view, so this test sees the new one: the list
                // back in view gives " Satış", the open entry line gives " Müşteri".
                if (!m_customers.CariGrid->isHidden()) {
                    core::ResumeNext({
                        [&] { m_header.Label1.at(Mode)->setCaption(QStringLiteral(" Satış")); },
                        [&] { m_printPanel.Command1->setText(QStringLiteral("Yazdır")); },
                        [&] { m_header.Label1.at(Mode)->setEnabled(true); },
                    });
                    return;
                }
                core::ResumeNext({
                    [&] { m_header.Label1.at(Mode)->setCaption(QStringLiteral(" Müşteri")); },
                    [&] {
                        if (shell::searchMode(m_header) != shell::kBarcodeSearch)
                            return;
                        m_entry.Text1.at(1)->setText(QString());
                        // Queued after the moves from openEntryLine, so this one has the last word
                        // on the focus.
                        focusLater(m_entry.Text1.at(1));
                    },
                });
            },
        });
        break;
    default:
        break;
    }
}

void EntryHeader::searchModeTap()
{
    // While a search text is kept, a tap looks for its next match; without one, the tap changes
    // the search mode.
    if (!m_state.FindText.isEmpty()) {
        core::ResumeNext({[&] {
            const QString criteria = QStringLiteral("StokAdi Like ")
                                     + db::quote(db::likeEscapeLiterals(m_state.FindText));
            const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
            // FindFirst wraps round to the start when no later row matches. If that fails too, the
            // text is dropped and the next tap changes the mode.
            if (!products->FindNext(criteria) && !products->FindFirst(criteria))
                m_state.FindText.clear();
        }});
    } else {
        core::ResumeNext({
            [&] {
                // Any mode other than the product search switches to the product search, so an
                // unexpected caption recovers by itself.
                const QString mode = shell::searchMode(m_header) == shell::kProductSearch ? shell::kBarcodeSearch
                                                                                          : shell::kProductSearch;
                shell::setSearchMode(m_header, mode);
                // The mode is written to the settings as well as shown.
                shell::OptionSettings().saveText(QStringLiteral("Size"), QStringLiteral("Label1"), mode);
            },
            [&] { m_entry.Text1.at(1)->setText(QString()); },
        });
    }
    focusLater(m_entry.Text1.at(1));
}

void EntryHeader::priceLevelTap()
{
    core::ResumeNext({[&] {
        // Without a product on the line, neither the level nor the price changes.
        if (m_entry.Text1.at(1)->text().isEmpty())
            return;
        const Level next = nextPriceLevel(m_header.Label1.at(PriceLevel)->Caption(), m_state.PriceLevels);
        m_header.Label1.at(PriceLevel)->setCaption(next.caption);
        // This write runs AmountBoxes::Text2_Change, which recalculates the amount and may raise
        // the price to the permitted minimum.
        m_entry.Text2.at(0)->setText(vb::Format(next.price, m_state.PriceFormat));
        focusLater(m_entry.Text2.at(0));
    }});
    // Queued behind the focus move on purpose: Text2_GotFocus puts the cursor at the end, which
    // would undo a selection made earlier.
    m_afterEnable.push_back([this] { m_entry.Text2.at(0)->setSelection(0, int(m_entry.Text2.at(0)->text().size())); });
}

// Returns true once the switch between list and entry line has been carried out, and false when
// the tap ended before it.
bool EntryHeader::modeTap()
{
    core::ResumeNext({[&] { m_entry.Text2.at(2)->setText(QStringLiteral("0")); }});
    // With the list filtered to a group whose name begins with "Toptan", the tap lifts that filter
    // and leaves the view alone.
    if (m_data.CariData->RecordSource().contains(QStringLiteral("Gurup='Toptan"))) {
        core::ResumeNext({
            [&] { m_data.CariData->setRecordSource(shell::CustomerQuery::allGroups()); },
            [&] { m_state.BusyState = common::busy::kJournalListMoving; },
            [&] { m_data.CariData->Refresh(); },
            [&] { m_entry.Text1.at(0)->setText(QString()); },
            [&] { m_state.BusyState = common::busy::kIdle; },
            [&] { m_header.Label1.at(Collection)->setCaption(QStringLiteral(" Tahsilat")); },
            [&] { m_header.Label1.at(Mode)->setCaption(QStringLiteral(" Müşteri")); },
            [&] { m_dueDate.Vadefrm->hide(); },
        });
        return false;
    }
    m_state.CurrentReceiptNo.clear();
    bool found = false;
    core::ResumeNext({[&] {
        // Besides testing the name, the search makes that customer's card current, and the
        // cardText calls further on read from it.
        found = m_data.CariData->Recordset()->FindFirst(QStringLiteral("Unvan=")
                                                        + db::quote(m_entry.Text1.at(0)->text()));
    }});
    if (!found)
        return false;
    core::ResumeNext({
        [&] { m_entry.Command2->setText(QStringLiteral("Tamam")); },
        [&] { m_journal.HareketGrid->setToolTip(kQuantityHint); },
        [&] {
            if (m_entry.Text1.at(0)->text().isEmpty() && !m_customers.CariGrid->isHidden())
                m_entry.Text1.at(0)->setText(cardText(m_data, QStringLiteral("Unvan")));
        },
    });
    // The customer grid's visibility is the record of which view is open; there is no separate
    // flag for it.
    if (!m_customers.CariGrid->isHidden())
        openEntryLine();
    else
        backToList();
    core::ResumeNext({
        [&] {
            // Tested again because the switch above has changed the visibility: these refreshes
            // belong to the customer list.
            if (!m_customers.CariGrid->isHidden())
                m_data.CariHarData->Refresh();
        },
        [&] {
            if (!m_customers.CariGrid->isHidden())
                m_data.StokHarData->Refresh();
        },
        [&] { ui::doEvents(); },
    });
    return true;
}

void EntryHeader::openEntryLine()
{
    const auto barcodeMode = [this] { return shell::searchMode(m_header).contains(QStringLiteral("Barkod")); };
    // During an upload BusyState holds the transfer's state; the line is not opened under it.
    if (m_state.BusyState != common::busy::kFtpConnected) {
        core::ResumeNext({
            [&] { m_state.BusyState = common::busy::kIdle; },
            [&] { m_state.CurrentCariKod = cardText(m_data, QStringLiteral("CariKod")); },
            [&] { m_customers.CariGrid->hide(); },
            [&] { ui::doEvents(); },
            [&] { shell::setTotalContext(m_header, shell::TotalContext::EntryLine); },
            [&] {
                // The journal is narrowed to this customer first, because ShowOpenSales checks it
                // for rows.
                m_data.HareketData->setRecordSource(
                    catalogue::CustomerList::journalOf(cardText(m_data, QStringLiteral("CariKod"))));
                common::BofEof(*m_data.HareketData);
            },
            [&] { ShowOpenSales(); },
            [&] { m_header.Label5->setCaption(cardText(m_data, QStringLiteral("Bakiye"))); },
            // The product list stays quiet in barcode mode until a code is entered.
            [&] {
                // The state must be set before the product refresh below. While it lasts,
                // AmountBoxes::Text2_Change returns at once as well.
                if (barcodeMode())
                    m_state.BusyState = common::busy::kProductListMoving;
            },
            [&] { m_data.StokData->Refresh(); },
            [&] { m_entry.Frame2->raise(); },
            [&] { ResetEntryLine(); },
            [&] {
                // For the walk-in customer the print button takes the collection caption;
                // Label1_Click sets it back to "Yazdır" on the return to the list.
                if (cardText(m_data, QStringLiteral("Unvan")).contains(kWalkIn))
                    m_printPanel.Command1->setText(QStringLiteral("Tahsilat"));
            },
            [&] {
                if (barcodeMode()) {
                    m_entry.Text1.at(1)->setText(QString());
                    // With the old code gone, scanning the same code again is a new caption.
                    // Label11_Change ignores the empty one.
                    m_reader.Label11->setCaption(QString());
                    focusLater(m_entry.Text1.at(1));
                } else {
                    focusLater(m_products.StokGrid);
                }
            },
        });
    }
    core::ResumeNext({
        [&] { m_products.StokGrid->setMarqueeStyle(hasRows(*m_data.StokData) ? 3 : 5); },
        [&] { shell::setBarcodeReaderOn(m_reader.BarScanner, true); },
    });
}

// Reverses openEntryLine: the list and the customer box reappear, the entry frame goes, and the
// total display returns to the customer's balance.
void EntryHeader::backToList()
{
    core::ResumeNext({
        [&] { m_products.StokGrid->setMarqueeStyle(5); },
        [&] { m_customers.CariGrid->show(); },
        [&] { shell::setTotalContext(m_header, shell::TotalContext::CustomerList); },
        [&] { m_entry.Text1.at(0)->show(); },
        [&] { m_entry.Text2.at(3)->setText(QStringLiteral("0")); },
        [&] { m_header.Label5->setCaption(cardText(m_data, QStringLiteral("Bakiye"))); },
        [&] { m_entry.Frame2->hide(); },
    });
}

void EntryHeader::ResetEntryLine()
{
    m_entry.Frame2->setVisible(m_customers.CariGrid->isHidden());
    // The name is cut from the end until it fits with two blanks to spare.
    QString name = m_entry.Text1.at(0)->text();
    const QFontMetrics metrics = m_window.mainWindow().fontMetrics();
    // Testing for an empty name ends the loop even when the label is too narrow for the two blanks
    // alone.
    while (!name.isEmpty() && metrics.horizontalAdvance(name + QStringLiteral("  ")) > m_entry.Label8->width())
        name.chop(1);
    m_entry.Label8->setCaption(name);
    // The box is hidden but keeps the uncut name, which ShowOpenSales uses as its criterion.
    m_entry.Text1.at(0)->hide();
    ui::doEvents();
    shell::layout::paint(*m_entry.Label4, QPalette::Window, kYellow);
    shell::layout::paint(*m_entry.Label4, QPalette::WindowText, Qt::black);
    // A new line starts as a sale, whatever kind the previous one had.
    shell::setLineKind(m_entry, core::kinds::kSale);
    m_entry.Text2.at(1)->setText(QStringLiteral("0"));
    m_entry.Label2->setCaption(QStringLiteral("0.00"));
}

// Opens its own connection to the given file, reads the first column of the first row and closes
// again. The text and the values stay apart, so names with quotes need no treatment here.
std::optional<double> EntryHeader::sumOf(const QString &journalFile, const QString &query,
                                         const QVariantList &parameters)
{
    m_state.AdoConn = std::make_unique<db::Database>(journalFile);
    // Runs on every way out, exceptions included, and closes the recordset before the connection
    // it came from.
    const auto close = qScopeGuard([this] {
        core::ResumeNext({
            [&] {
                if (m_state.AdoRs)
                    m_state.AdoRs->Close();
            },
            [&] { m_state.AdoConn->Close(); },
        });
    });
    // Dropping the old recordset first means that, if the query fails, the guard finds none
    // instead of one from an earlier call.
    m_state.AdoRs.reset();
    m_state.AdoRs = m_state.AdoConn->OpenRecordset(query, parameters);
    const QVariant sum = m_state.AdoRs->RecordCount() > 0 ? m_state.AdoRs->value(0) : QVariant();
    // A Sum over no matching rows still returns one row, with Null in it; this is what tells
    // "nothing found" from a total of 0.
    if (sum.isNull())
        return std::nullopt;
    return vb::CDbl(sum);
}

void EntryHeader::ShowOpenSales()
{
    // The criterion is kept in the shared state and so outlasts this call; Label5_Click replaces
    // it with the day of a journal line.
    core::ResumeNext({
        [&] { m_state.DateCriterion = dayCriterion(io::Clock::today()); },
        [&] {
            if (!hasRows(*m_data.HareketData))
                return;
            // Adds up today's sales to this customer that have no collection. Open sales of 40 and
            // 60 beside a collected one of 25 give 100.
            const std::optional<double> open = sumOf(
                m_data.HareketData->DatabaseName(),
                QStringLiteral("Select Sum(Tutar) From Datam Where ") + m_state.DateCriterion
                    + QStringLiteral(" And CariAd=? And Durum='Satış' And Tahsilat=0"),
                {m_entry.Text1.at(0)->text()});
            // An empty sum cannot be shown: the display keeps what it had.
            if (open)
                m_header.Label5->setCaption(vb::CStr(*open));
        },
        [&] { m_journal.HareketGrid->Refresh(); },
    });
}

void EntryHeader::Label5_Click()
{
    // One try block covers reading and copying, so a failed sum leaves the collection box as it
    // was.
    try {
        const bool journalContext = shell::inJournalContext(m_header);
        // In the journal context the label first gets the day's total; elsewhere the balance it
        // already shows is copied.
        if (journalContext && hasRows(*m_data.HareketData)) {
            const QVariant when = m_data.HareketData->Recordset()->value(QStringLiteral("Tarih"));
            // A line without a usable date leaves the displayed total in place, and that total is
            // copied.
            if (vb::IsDate(when)) {
                m_state.DateCriterion = dayCriterion(vb::CDate(when).date());
                const std::optional<double> sales = sumOf(
                    m_data.GunData->DatabaseName(),
                    QStringLiteral("Select Sum(Tutar) From Datam Where CariKod=? And Durum='Satış' And ")
                        + m_state.DateCriterion,
                    {cardText(m_data, QStringLiteral("CariKod"))});
                // A day without sales shows a formatted 0, unlike ShowOpenSales, which keeps the
                // old figure.
                m_header.Label5->setCaption(vb::Format(sales.value_or(0), m_state.PriceFormat));
            }
        }
        // The write goes through AmountBoxes::Text2_Change, which formats the amount and updates
        // the OK button.
        m_entry.Text2.at(2)->setText(m_header.Label5->Caption());
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Günlük toplam okunamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbExclamation, QStringLiteral("Dikkat"));
    }
}

// Steps through cash, card, cheque and note and back to cash; an unknown caption also leads to
// cash. CollectionEntry posts this caption as the payment type, so the texts are data as well as
// display.
void EntryHeader::Label3_Click()
{
    shell::Label &payment = *m_header.Label3;
    const QString caption = payment.Caption();
    if (caption == u"Nakit")
        payment.setCaption(QStringLiteral("Kredi Kartı"));
    else if (caption == u"Kredi Kartı")
        payment.setCaption(QStringLiteral("Çek"));
    else if (caption == u"Çek")
        payment.setCaption(QStringLiteral("Senet"));
    else
        payment.setCaption(QStringLiteral("Nakit"));
}

void EntryHeader::Label4_Click()
{
    shell::layout::paint(*m_entry.Label4, QPalette::Window, kYellow);
    shell::layout::paint(*m_entry.Label4, QPalette::WindowText, Qt::black);
    const QString kind = shell::lineKind(m_entry);
    // The kinds run from sale to return to purchase and back to sale; any other kind falls back to
    // sale.
    if (kind == core::kinds::kSale)
        shell::setLineKind(m_entry, core::kinds::kReturn);
    else if (kind == core::kinds::kReturn)
        shell::setLineKind(m_entry, core::kinds::kPurchase);
    else
        shell::setLineKind(m_entry, core::kinds::kSale);
    // Hidden before the focus moves: leaving an amount box of a purchase line can open the serial
    // entry, and hiding it afterwards would close it again.
    m_serialFrame.Frame4->hide();
    m_products.StokGrid->setFocus();
    // Without a current card there is no customer journal to list.
    if (!hasRows(*m_data.CariData))
        return;
    try {
        // The journal is listed again oldest first for the current customer, and loaded by the
        // call that follows.
        m_data.HareketData->setRecordSource(journalOldestFirst(cardText(m_data, QStringLiteral("CariKod"))));
        common::BofEof(*m_data.HareketData);
        m_journal.HareketGrid->setMarqueeStyle(5);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Cari hareketleri okunamadı:\n%1").arg(QString::fromStdString(error.what())),
                   ui::vbExclamation, QStringLiteral("Dikkat"));
    }
}

void EntryHeader::Label11_Change()
{
    const QString code = m_reader.Label11->Caption();
    // Emptying the label is a change too and must not start a lookup.
    if (code.isEmpty())
        return;
    shell::TextBox *product = m_entry.Text1.at(1);
    product->setText(code);
    product->setFocus();
    // The code is entered as if typed: the product box's own Enter handling looks it up.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent delivers at once, so the product box has handled the Enter before this returns,
    // and the event may live on the stack.
    QCoreApplication::sendEvent(product, &enter);
}

void EntryHeader::Label2_Change()
{
    shell::Label &amount = *m_entry.Label2;
    // A caption that is no number stays as written. With a decimal point, 12 becomes 12.00 and
    // 1234.5 becomes 1,234.50.
    if (const std::optional<double> number = core::AmountOf(amount.Caption()))
        amount.setCaption(vb::Format(*number, QStringLiteral("#,##0.00")));
}

void EntryHeader::Label5_Change()
{
    shell::Label &total = *m_header.Label5;
    // "Standard" is the Visual Basic format name for thousands separators and two decimals. Text
    // that is no number is left alone.
    if (const std::optional<double> number = core::AmountOf(total.Caption()))
        total.setCaption(vb::Format(*number, QStringLiteral("Standard")));
}

} // namespace sales
