/*
 * Handles the product grid, the new-product frame and the product search box of the stock view.
 * Taps in the grid carry the product into the entry line, and focus on it resets the screen to a
 * plain sale. The search box works on CariData, the control that otherwise feeds the customer
 * list, because the stock view shows products in that list. Its taps alternate between opening the
 * keyboard and running the search, with the program-wide KeyboardOpen flag telling which is due.
 * BusyState is raised while these searches replace the rows.
 */
#include "catalogue/ProductList.h"

#include "catalogue/HeaderSort.h"
#include "catalogue/RowDeletion.h"
#include "common/BusyStates.h"
#include "common/InputTargets.h"
#include "common/KeyCodes.h"
#include "core/base/AmountHelpers.h"
#include "core/base/JournalKinds.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/EntryLineActions.h"
#include "shell/KeyFilters.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerCardArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/JournalListArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/ProductCardArea.h"
#include "shell/areas/ProductListArea.h"
#include "shell/areas/StockViewArea.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>

namespace catalogue {

namespace {

using common::keys::kDelete;
// Despite its product query, this source is given to CariData, when the search box is opened.
const QString kAllProducts = QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC");

} // namespace

ProductList::ProductList(const Areas &areas, shell::EntryLineActions &entryLine)
    : m_products(areas.products), m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers),
      m_journal(areas.journal), m_views(areas.views), m_stockView(areas.stockView), m_productCard(areas.productCard),
      m_customerCard(areas.customerCard), m_options(areas.options), m_state(areas.state), m_data(areas.data),
      m_window(areas.window), m_entryLine(entryLine)
{
    connect(m_products.StokGrid, &ui::DBGrid::click, this, [this] { StokGrid_Click(); });
    connect(m_products.StokGrid, &ui::DBGrid::dblClick, this, [this] { StokGrid_DblClick(); });
    connect(m_products.StokGrid, &ui::DBGrid::gotFocus, this, [this] { StokGrid_GotFocus(); });
    connect(m_products.StokGrid, &ui::DBGrid::headClick, this, [this](int column) { StokGrid_HeadClick(column); });
    connect(m_products.StokGrid, &ui::DBGrid::keyDown, this,
            [this](int &keyCode, int shift) { StokGrid_KeyDown(keyCode, shift); });
    connect(m_products.StokGrid, &ui::DBGrid::rowColChange, this, [this](int, int) { StokGrid_RowColChange(); });
    for (int i = 0; i < int(m_productCard.StokNew.size()); ++i) {
        connect(m_productCard.StokNew.at(i), &QLineEdit::textChanged, this, [this, i] { StokNew_Change(i); });
        connect(m_productCard.StokNew.at(i), &shell::TextBox::GotFocus, this, [this, i] { StokNew_GotFocus(i); });
        connect(m_productCard.StokNew.at(i), &shell::TextBox::KeyPress, this,
                [this, i](int &keyAscii) { StokNew_KeyPress(i, keyAscii); });
    }
    for (int i = 0; i < int(m_productCard.StokNewCmd.size()); ++i)
        connect(m_productCard.StokNewCmd.at(i), &QPushButton::clicked, this, [this, i] { StokNewCmd_Click(i); });
    for (QLabel *caption : m_customerCard.Label7) {
        // Without tracking, Qt reports mouse moves over a label only while a button is held; the
        // combo must follow mere hovering. The moves arrive in eventFilter.
        caption->setMouseTracking(true);
        caption->installEventFilter(this);
    }
    connect(m_stockView.Stoktxt, &shell::TextBox::Click, this, [this] { Stoktxt_Click(); });
    connect(m_stockView.Stoktxt, &QLineEdit::textChanged, this, [this] { Stoktxt_Change(); });
    connect(m_stockView.Stoktxt, &shell::TextBox::GotFocus, this, [this] { Stoktxt_GotFocus(); });
}

QString ProductList::beginsWith(const QString &field, const QString &typed)
{
    // The typed text is escaped before the star is added, so only that star works as a wildcard:
    // "Kal" searches for names that begin with Kal.
    return field + QStringLiteral(" Like ") + db::quote(db::likeEscapeLiterals(typed) + QLatin1Char('*'));
}

void ProductList::StokGrid_Click()
{
    shell::program().InputTarget = common::input::kProductBox;
    const std::shared_ptr<db::Recordset> product = m_data.StokData->Recordset();
    // Only an empty product box is filled, so a tap does not overwrite a product already standing
    // in the line.
    if (product->RecordCount() > 0 && m_entry.Text1.at(1)->text().isEmpty()) {
        m_entry.Text1.at(1)->setText(product->value(QStringLiteral("StokAdi")).toString());
        // Without a minimum sale percentage the tap writes the name alone, and price and quantity
        // are left as they are.
        if (m_state.MinSalePercent > 0) {
            const QVariant price = product->value(QStringLiteral("Fiyat"));
            // Price times discount percentage, divided by 100 below: a price of 200 with discount
            // 5 gives 1000, so 10 comes off and 190 is written.
            const double off = vb::CDbl(core::CalcAmount(core::AmountProduct, price, m_entry.Text2.at(3)->text()));
            const double listPrice = price.isNull() ? 0 : price.toDouble();
            m_entry.Text2.at(0)->setText(vb::Format(listPrice - off / 100, m_state.PriceFormat));
            m_entry.Text2.at(1)->setText(QStringLiteral("1"));
        }
    }
    m_journal.HareketGrid->setToolTip(QString());
}

void ProductList::StokGrid_DblClick()
{
    m_entryLine.Text2_Click(1);
    m_entry.Text2.at(1)->setFocus();
}

void ProductList::StokGrid_GotFocus()
{
    // Label6 takes over the grid's font family and size, but keeps its own weight and other
    // attributes.
    QFont measuring = m_customers.Label6->font();
    measuring.setFamily(m_products.StokGrid->font().family());
    measuring.setPointSizeF(m_products.StokGrid->font().pointSizeF());
    m_customers.Label6->setFont(measuring);
    // From here to the balance caption the screen goes back to entering a sale: no correction is
    // pending, the buttons regain their captions, the labels turn yellow and the line kind is set
    // to sale.
    m_state.CorrectionDigerId.clear();
    shell::setTotalContext(m_header, shell::TotalContext::EntryLine);
    m_entry.Command3->setText(QStringLiteral("Çıkış"));
    m_entry.Command2->setText(QStringLiteral("Tamam"));
    if (m_window.keyboardLoaded()) {
        // Flag and window are cleared together. A flag left set would make the next tap on the
        // search box run a search instead of opening the keyboard.
        shell::program().KeyboardOpen = false;
        m_window.unloadKeyboard();
    }
    for (int i = 0; i <= 6; ++i)
        shell::layout::paint(*m_header.Label1.at(i), QPalette::Window, QColor(255, 255, 0));
    shell::layout::paint(*m_entry.Label4, QPalette::Window, QColor(255, 255, 0));
    QPalette kind = m_entry.Label4->palette();
    kind.setColor(QPalette::WindowText, QColor(0, 0, 0));
    m_entry.Label4->setPalette(kind);
    shell::setLineKind(m_entry, core::kinds::kSale);
    m_header.Label1.at(7)->setCaption(QStringLiteral("Bakiye"));
    // An empty product list gets the same marquee style that the journal grid is given on the next
    // line.
    m_products.StokGrid->setMarqueeStyle(m_data.StokData->Recordset()->RecordCount() > 0 ? 3 : 5);
    m_journal.HareketGrid->setMarqueeStyle(5);
    // The stock view's rows carry no balance: the display keeps what it shows.
    if (m_views.StokChk->isChecked())
        return;
    const std::shared_ptr<db::Recordset> card = m_data.CariData->Recordset();
    // With the stock view ruled out above, the current row is a customer card and has a balance to
    // show.
    if (card->RecordCount() > 0)
        m_header.Label5->setCaption(vb::CStr(card->value(QStringLiteral("Bakiye"))));
}

void ProductList::StokGrid_HeadClick(int column)
{
    // Only the first two columns can be sorted. A tap on another heading leaves the order alone,
    // but still resets the marquee and the swipe rows.
    if (column == 0 || column == 1)
        resortList(*m_data.StokData, column == 0 ? QStringLiteral("StokKod") : QStringLiteral("StokAdi"));
    m_products.StokGrid->setMarqueeStyle(3);
    m_state.SwipeStartRow = 0;
    m_state.SwipeEndRow = 0;
}

void ProductList::StokGrid_KeyDown(int &keyCode, int)
{
    if (keyCode != kDelete)
        return;
    // Zeroed through the reference, so the key counts as used up and the deletion is left to the
    // call below, which is told whether the delete option is checked.
    keyCode = 0;
    deleteRowOnRequest(*m_data.StokData, m_options.Silme->isChecked());
}

void ProductList::StokGrid_RowColChange()
{
    // Reset before the early return, so that any move to another cell ends a swipe that was begun,
    // whether or not the price is shown.
    m_state.SwipeStartRow = 0;
    // The plain list price is written only while this button is disabled; otherwise the price box
    // is left alone.
    if (m_entry.Command3->isEnabled())
        return;
    const std::shared_ptr<db::Recordset> product = m_data.StokData->Recordset();
    if (product->RecordCount() > 0)
        m_entry.Text2.at(0)->setText(vb::CStr(product->value(QStringLiteral("Fiyat"))));
}

void ProductList::openNewProduct()
{
    m_productCard.StokGiris->show();
    m_productCard.StokGiris->raise();
    // The last search text is offered in both boxes. Each write that changes a box runs
    // StokNew_Change, so the second button is already enabled when the text is not empty.
    m_productCard.StokNew.at(0)->setText(m_state.FindText);
    m_productCard.StokNew.at(1)->setText(m_state.FindText);
    m_productCard.StokNew.at(0)->setFocus();
}

void ProductList::StokNew_Change(int)
{
    // Both of the first two boxes must hold something. The text is not trimmed, so blanks count as
    // content.
    m_productCard.StokNewCmd.at(1)->setEnabled(!m_productCard.StokNew.at(0)->text().isEmpty()
                                               && !m_productCard.StokNew.at(1)->text().isEmpty());
}

void ProductList::StokNew_GotFocus(int index)
{
    m_productCard.StokNew.at(index)->selectAll();
    // The target is the box's own index here, while a tap in the grid sets the product-box
    // constant in the same variable.
    shell::program().InputTarget = float(index);
}

void ProductList::StokNew_KeyPress(int index, int &keyAscii)
{
    // Only the first two boxes filter wildcard keys; the filter's answer replaces the key through
    // the reference.
    if (index <= 1)
        keyAscii = shell::RejectWildcardKey(keyAscii);
}

void ProductList::StokNewCmd_Click(int index)
{
    // "Kaydet" stores nothing: product cards come from the stock receipt and the transfer program.
    if (index != 0)
        return;
    m_productCard.StokGiris->hide();
    m_entry.Text1.at(1)->setFocus();
}

void ProductList::Label7_MouseMove(int index)
{
    // Only captions 3 to 5 go with the combo. It moves to the height of the caption under the
    // mouse and keeps its horizontal place; the other captions hide it.
    if (index < 3 || index > 5) {
        m_productCard.Combo1->hide();
        return;
    }
    m_productCard.Combo1->move(m_productCard.Combo1->x(), m_customerCard.Label7.at(index)->y());
    m_productCard.Combo1->show();
}

// The first tap lists all products, empties the box and opens the keyboard. The next one closes
// the keyboard and searches for the text typed meanwhile.
void ProductList::Stoktxt_Click()
{
    shell::ProgramState &state = shell::program();
    if (!state.KeyboardOpen) {
        state.KeyboardOpen = true;
        // Raised before the rows are replaced and lowered only after the keyboard is shown, so
        // handlers that run in between see bulk work.
        m_state.BusyState = common::busy::kBulkWork;
        m_data.CariData->setRecordSource(kAllProducts);
        try {
            m_data.CariData->Refresh();
        } catch (const std::exception &) {
            // The list shows nothing until the next search.
        }
        m_stockView.Stoktxt->setText(QString());
        m_window.showKeyboard();
        m_state.BusyState = common::busy::kIdle;
        return;
    }
    if (m_window.keyboardLoaded())
        m_window.unloadKeyboard();
    m_state.BusyState = common::busy::kBulkWork;
    state.KeyboardOpen = false;
    // Kept in the shared state, where openNewProduct picks it up as the proposal for a new card.
    m_state.FindText = m_stockView.Stoktxt->text();
    m_data.CariData->setRecordSource(QStringLiteral("Select * From StokKartlar Where StokGizle=False And ")
                                     + beginsWith(QStringLiteral("StokAdi"), m_state.FindText)
                                     + QStringLiteral(" Order By StokAdi ASC"));
    try {
        m_data.CariData->Refresh();
        const std::shared_ptr<db::Recordset> rows = m_data.CariData->Recordset();
        // The rows already match, so this goes to the first of them and completes the box: typing
        // "Kal" leaves the full name of the first product found.
        if (rows->FindFirst(beginsWith(QStringLiteral("StokAdi"), m_stockView.Stoktxt->text())))
            m_stockView.Stoktxt->setText(rows->value(QStringLiteral("StokAdi")).toString());
    } catch (const std::exception &) {
        // A search that cannot run leaves the list empty.
    }
    // Focus moves while BusyState is still raised, so the grid's focus handling runs before the
    // state returns to idle.
    m_customers.CariGrid->setFocus();
    m_state.BusyState = common::busy::kIdle;
}

void ProductList::Stoktxt_Change()
{
    const QString typed = m_stockView.Stoktxt->text();
    // Blank text would match every name that is set, and so pull the list to its top; the current
    // row is kept instead.
    if (typed.trimmed().isEmpty())
        return;
    // The turnover view's rows name the product field differently from the product table. Typing
    // only moves the current row; the list is not queried again.
    const QString field = m_views.CiroChk->isChecked() ? QStringLiteral("StokAd") : QStringLiteral("StokAdi");
    try {
        m_data.CariData->Recordset()->FindFirst(beginsWith(field, typed));
    } catch (const std::exception &) {
        // A list without that field finds nothing; the current row stays.
    }
}

void ProductList::Stoktxt_GotFocus()
{
    m_stockView.Stoktxt->selectAll();
}

bool ProductList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < int(m_customerCard.Label7.size()); ++i) {
            if (watched == m_customerCard.Label7.at(i))
                Label7_MouseMove(i);
        }
    }
    // The moves are only observed: the event goes on to the base class, so the labels still
    // receive it.
    return QObject::eventFilter(watched, event);
}

} // namespace catalogue
