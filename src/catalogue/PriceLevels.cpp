/*
 * Follows the moves of the product list: each move it reacts to recomputes the product's four
 * price levels into the shared PriceLevels, and then fills the sales entry line if that line is in
 * use. The level is chosen by the caption of one header label, which is put back to the first
 * price before the levels are loaded. Special prices come from a separate recordset, looked up by
 * product and current customer. The steps run through ResumeNext, so one that fails does not keep
 * the later ones from running.
 */
#include "catalogue/PriceLevels.h"

#include "catalogue/PriceLevelRules.h"
#include "common/BusyStates.h"
#include "core/base/AmountHelpers.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/ListViewsArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/SerialFrameArea.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>

namespace catalogue {

PriceLevels::PriceLevels(const Areas &areas)
    : m_header(areas.header), m_entry(areas.entry), m_customers(areas.customers), m_views(areas.views),
      m_serialFrame(areas.serialFrame), m_options(areas.options), m_state(areas.state), m_data(areas.data),
      m_window(areas.window)
{
    connect(m_data.StokData, &db::DataControl::reposition, this, [this] { StokData_Reposition(); });
}

void PriceLevels::StokData_Reposition()
{
    if (m_state.BusyState == common::busy::kProductListMoving || m_window.keyboardLoaded())
        return;
    core::ResumeNext({
        [&] { m_header.Label1.at(2)->setCaption(QStringLiteral("1.Fiyat")); },
        [&] { m_state.PriceLevels[3] = 0; },
        [&] { loadLevels(); },
        [&] {
            // Emptying an empty list still resets its view: a move along the products must not pay for it.
            if (m_serialFrame.List1->count() > 0)
                m_serialFrame.List1->clear();
        },
    });
    // The grid's own visibility, as the control reports it: during the start-up the window is not shown yet,
    // and the entry line is still not showing.
    bool fill = false;
    core::ResumeNext({[&] {
        fill = m_data.StokData->Recordset()->RecordCount() > 0 && m_state.BusyState != common::busy::kListRefilling
               && m_customers.CariGrid->isHidden();
    }});
    if (fill)
        fillEntryLine();
}

std::optional<SpecialPrices> PriceLevels::specialPrices(const QString &stokKod) const
{
    // The main list holds customers only while neither the turnover nor the stock view is on.
    if (m_views.StokChk->isChecked() || m_views.CiroChk->isChecked())
        return std::nullopt;
    const std::shared_ptr<db::Recordset> customer = m_data.CariData->Recordset();
    // A negative position means no row is current, so there is no customer to look up prices for.
    if (customer->RecordCount() == 0 || customer->AbsolutePosition() < 0)
        return std::nullopt;
    const std::shared_ptr<db::Recordset> special = m_data.OzelFiyat->Recordset();
    if (!special->FindFirst(QStringLiteral("StokKod=") + db::quote(stokKod) + QStringLiteral(" And CariKod=")
                            + db::quote(customer->value(QStringLiteral("CariKod")).toString())))
        return std::nullopt;
    return SpecialPrices{special->value(QStringLiteral("0Fiyat")), special->value(QStringLiteral("1Fiyat")),
                         special->value(QStringLiteral("2Fiyat"))};
}

void PriceLevels::loadLevels()
{
    const std::shared_ptr<db::Recordset> product = m_data.StokData->Recordset();
    if (product->RecordCount() == 0)
        return;
    const ListPrices prices{product->value(QStringLiteral("Fiyat")), product->value(QStringLiteral("Fiyat2")),
                            product->value(QStringLiteral("Fiyat3"))};
    std::optional<SpecialPrices> special;
    // Run on its own, so that a failed lookup leaves no special prices and the levels still come
    // from the list prices.
    core::ResumeNext({[&] { special = specialPrices(product->value(QStringLiteral("StokKod")).toString()); }});
    // The second price takes the place of the first only when the option is on and the combo reads
    // exactly this group.
    const bool groupSecond = m_options.Fiyat2->isChecked() && m_customers.GurupCombo->Text() == u"Fatura";
    m_state.PriceLevels = priceLevelsOf(prices, special, groupSecond);
}

void PriceLevels::fillEntryLine()
{
    // Shared by the steps below; it stays 0 if choosing the level fails.
    double price = 0;
    core::ResumeNext({
        [&] {
            m_entry.Text1.at(1)->setText(m_data.StokData->Recordset()->value(QStringLiteral("StokAdi")).toString());
        },
        [&] {
            // Read after the product name was written, since that write can run this whole routine
            // again for another product.
            const QString level = m_header.Label1.at(2)->Caption().trimmed();
            if (level == u"1.Fiyat") {
                price = m_state.PriceLevels[0];
            } else if (level == u"2.Fiyat") {
                price = m_state.PriceLevels[1];
            } else if (level == u"3.Fiyat") {
                price = m_state.PriceLevels[2];
            } else {
                // Any other caption counts as the special level and is renamed to say so. Level 3
                // is 0 when the customer has no special price for the product.
                m_header.Label1.at(2)->setCaption(QStringLiteral("Özel"));
                price = m_state.PriceLevels[3];
            }
        },
        [&] {
            // The discount is a percentage: price 50 with discount 10 gives 500, and 500 / 100
            // takes 5 off, leaving 45.
            const double off = vb::CDbl(
                core::CalcAmount(core::AmountProduct, QVariant(price), m_entry.Text2.at(3)->text()));
            m_entry.Text2.at(0)->setText(vb::Format(price - off / 100, m_state.PriceFormat));
        },
        [&] {
            // The caption and the product are fetched anew because the steps before may have
            // changed both. The first and special levels have no default quantity of their own and
            // use 1.
            const QString level = m_header.Label1.at(2)->Caption().trimmed();
            const std::shared_ptr<db::Recordset> product = m_data.StokData->Recordset();
            if (level == u"2.Fiyat")
                m_entry.Text2.at(1)->setText(vb::CStr(product->value(QStringLiteral("Adet2"))));
            else if (level == u"3.Fiyat")
                m_entry.Text2.at(1)->setText(vb::CStr(product->value(QStringLiteral("Adet3"))));
            else
                m_entry.Text2.at(1)->setText(QStringLiteral("1"));
        },
    });
}

} // namespace catalogue
