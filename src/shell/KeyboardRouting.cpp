/*
 * Passes each text that arrives in Text5 on to the box named by the program's InputTarget, on the
 * stock receipt, an open card or the entry line. On the entry line the text also searches the
 * customers or the products by its beginning, under a busy value that is put back to idle
 * afterwards. When an entry box loses the focus, the keypad and the keyboard window are closed.
 */
#include "shell/KeyboardRouting.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/InputTargets.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "shell/ComboBox.h"
#include "shell/CustomerQuery.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/StartedWindows.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerCardArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/ProductCardArea.h"
#include "shell/areas/StockReceiptArea.h"
#include "shell/areas/TouchInputArea.h"

#include <QApplication>
#include <QGroupBox>
#include <QScopeGuard>

#include <cmath>
#include <vector>

namespace shell {

namespace {

const QString kClosedSignal = QStringLiteral("Form2Off");

// The box of a group that a target names, or none: a target outside the group drops the text.
TextBox *boxAt(const std::vector<TextBox *> &group, float target)
{
    // Targets are floats: 2.0 picks the third box, while -1, 2.5 and the group's size pick none.
    // The checks come before the cast, so the index is whole and in range.
    if (target < 0 || target != std::floor(target) || target >= float(group.size()))
        return nullptr;
    return group.at(std::size_t(target));
}

// The keypad window's value box, while the keypad is loaded.
QLineEdit *keypadValueBox()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"Form3")
            return window->findChild<QLineEdit *>(QStringLiteral("Text1"));
    }
    return nullptr;
}

} // namespace

KeyboardRouting::KeyboardRouting(const Areas &areas) : m_areas(areas)
{
    // With this object as context, the connections end when it is destroyed.
    connect(m_areas.touchInput.Text5, &QLineEdit::textChanged, this, [this] { Text5_Change(); });
    for (TextBox *box : m_areas.entry.Text1)
        connect(box, &TextBox::LostFocus, this, [this] { Text1_LostFocus(); });
}

QString KeyboardRouting::customerPattern(const QString &typed)
{
    // Escaping comes first, so that the question marks put in afterwards act as wildcards for one
    // character: "İzmir" becomes "?zm?r*", which matches either form of the letter.
    QString pattern = db::likeEscapeLiterals(typed);
    pattern.replace(QStringLiteral("İ"), QStringLiteral("?")).replace(QLatin1Char('i'), QLatin1Char('?'));
    return pattern + QLatin1Char('*');
}

QString KeyboardRouting::productPattern(const QString &typed)
{
    return db::likeEscapeLiterals(typed) + QLatin1Char('*');
}

void KeyboardRouting::Text5_Change()
{
    const Areas &f = m_areas;
    ProgramState &state = program();
    // Runs on every way out, early returns included, so a mark of 999 lasts for one text change at
    // most.
    const auto clearMark = qScopeGuard([&state] { state.KeyboardClosedMark = 0; });
    const QString text = f.touchInput.Text5->text();
    // Tested before the mark and the cards, so this target gets the text whatever else is open.
    if (state.InputTarget == common::input::kStockReceiptProduct) {
        f.stockReceipt.Text6.at(0)->setText(text);
        return;
    }
    if (state.KeyboardClosedMark == 999) {
        // While the mark stands, other text is dropped and uses up the mark.
        if (text != kClosedSignal)
            return;
        f.data.CariData->setRecordSource(CustomerQuery::allGroups());
        try {
            common::BofEof(*f.data.CariData);
        } catch (const std::exception &) {
            // The list stays empty until the next search.
        }
        // Clearing the box enters this handler again. With the mark still at 999, the empty text
        // is dropped there instead of emptying a target box or starting a search.
        f.touchInput.Text5->clear();
        return;
    }
    // An open card takes the text even when the target names none of its boxes; it never falls
    // through to the entry line.
    if (!f.productCard.StokGiris->isHidden()) {
        if (TextBox *box = boxAt(f.productCard.StokNew, state.InputTarget))
            box->setText(text);
        return;
    }
    if (!f.customerCard.CariFrm->isHidden()) {
        if (TextBox *box = boxAt(f.customerCard.CariNew, state.InputTarget))
            box->setText(text);
        return;
    }
    TextBox *box = boxAt(f.entry.Text1, state.InputTarget);
    if (!box)
        return;
    box->setText(text);
    box->setFocus();
    box->end(false);
    // Every entry box other than the customer box searches the products.
    if (state.InputTarget == common::input::kCustomerBox)
        searchCustomers(text);
    else
        searchProducts(text);
}

void KeyboardRouting::searchCustomers(const QString &typed)
{
    const Areas &f = m_areas;
    QString source = CustomerQuery::allGroups();
    const QString order = QStringLiteral(" Order By Unvan Asc");
    // The conditions have to go in before the sort order, so the order is cut off here and put
    // back below. The cut is by length alone and relies on allGroups() ending in exactly this
    // text.
    Q_ASSERT(source.endsWith(order));
    source.chop(order.size());
    source += QStringLiteral(" And Unvan Like ?");
    QVariantList values{customerPattern(typed)};
    // The group narrows the search only when the combo is off its first entry and the keyboard is
    // not loaded. Its value follows the pattern in the list, as its placeholder does in the query.
    if (f.customers.GurupCombo->ListIndex() != 0 && !f.window.keyboardLoaded()) {
        source += QStringLiteral(" And Gurup=?");
        values << f.state.CustomerGroup;
    }
    source += order;

    // The due dates follow the row the list showed before this search; they are refreshed with the customer.
    try {
        // Has to run before CariData gets its new source. The row tests keep value(0) from being
        // read on an empty list or past either end.
        if (f.data.CariData->hasRecordset()) {
            const std::shared_ptr<db::Recordset> before = f.data.CariData->Recordset();
            if (before->RecordCount() > 0 && !before->Bof() && !before->Eof())
                f.data.VadeData->setRecordSource(
                    QStringLiteral("Select * From VadeGün Where CariKod=? Order By VadeTarih Asc"), {before->value(0)});
        }
    } catch (const std::exception &) {
        // A row that cannot be read leaves the due dates where they were.
    }

    f.data.CariData->setRecordSource(source, values);
    f.state.BusyState = common::busy::kBulkWork;
    // Resets to idle also when the refresh throws, whatever the state was before the search.
    const auto idle = qScopeGuard([&f] { f.state.BusyState = common::busy::kIdle; });
    try {
        common::BofEof(*f.data.CariData);
    } catch (const std::exception &) {
        // Nothing matches a search that cannot run: the list stays empty, the box keeps the text.
    }
}

void KeyboardRouting::searchProducts(const QString &typed)
{
    const Areas &f = m_areas;
    f.data.StokData->setRecordSource(
        QStringLiteral("Select * From StokKartlar Where StokGizle=False And StokAdi Like ? Order By StokAdi ASC"),
        {productPattern(typed)});
    // The product list has its own busy value, unlike the bulk value of the customer search.
    f.state.BusyState = common::busy::kProductListMoving;
    const auto idle = qScopeGuard([&f] { f.state.BusyState = common::busy::kIdle; });
    try {
        common::BofEof(*f.data.StokData);
    } catch (const std::exception &) {
        // As for the customers: an empty list.
    }
}

void KeyboardRouting::Text1_LostFocus()
{
    ProgramState &state = program();
    // The flag and the target are reset even when no keypad window is found; later text then goes
    // to the customer box.
    if (state.KeypadOpen) {
        // The keypad closes itself on "Exit" in its value box.
        if (QLineEdit *value = keypadValueBox())
            value->setText(QStringLiteral("Exit"));
        state.KeypadOpen = false;
        state.InputTarget = common::input::kCustomerBox;
    }
    // Runs at each loss of focus, whether or not the keypad was open.
    CloseWindowByCaption(QStringLiteral("Ekran Klavyesi"));
}

} // namespace shell
