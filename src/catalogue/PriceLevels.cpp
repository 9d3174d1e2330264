#include "catalogue/PriceLevels.h"

#include "catalogue/PriceLevelRules.h"
#include "common/BusyStates.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "core/base/AmountHelpers.h"
#include "shell/ComboBox.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>

namespace catalogue {

PriceLevels::PriceLevels(shell::Screen &form)
    : m_form(form)
{
    connect(m_form.StokData, &db::DataControl::reposition, this, [this] { StokData_Reposition(); });
}

void PriceLevels::StokData_Reposition()
{
    shell::Screen &f = m_form;
    if (f.BusyState == common::busy::kProductListMoving || f.keyboardLoaded())
        return;
    common::ResumeNext({
        [&] { f.Label1.at(2)->setCaption(QStringLiteral("1.Fiyat")); },
        [&] { f.PriceLevels[3] = 0; },
        [&] { loadLevels(); },
        [&] { f.List1->clear(); },
    });
    // The grid's own visibility, as the control reports it: during the start-up the window is not shown yet,
    // and the entry line is still not showing.
    bool fill = false;
    common::ResumeNext({[&] {
        fill = f.StokData->Recordset()->RecordCount() > 0 && f.BusyState != common::busy::kListRefilling && f.CariGrid->isHidden();
    }});
    if (fill)
        fillEntryLine();
}

std::optional<SpecialPrices> PriceLevels::specialPrices(const QString &stokKod) const
{
    shell::Screen &f = m_form;
    // The main list holds customers only while neither the turnover nor the stock view is on.
    if (f.StokChk->isChecked() || f.CiroChk->isChecked())
        return std::nullopt;
    const std::shared_ptr<db::Recordset> customer = f.CariData->Recordset();
    if (customer->RecordCount() == 0 || customer->AbsolutePosition() < 0)
        return std::nullopt;
    const std::shared_ptr<db::Recordset> special = f.OzelFiyat->Recordset();
    if (!special->FindFirst(QStringLiteral("StokKod=") + db::quote(stokKod) + QStringLiteral(" And CariKod=")
                            + db::quote(customer->value(QStringLiteral("CariKod")).toString())))
        return std::nullopt;
    return SpecialPrices{special->value(QStringLiteral("0Fiyat")), special->value(QStringLiteral("1Fiyat")),
                         special->value(QStringLiteral("2Fiyat"))};
}

void PriceLevels::loadLevels()
{
    shell::Screen &f = m_form;
    const std::shared_ptr<db::Recordset> product = f.StokData->Recordset();
    if (product->RecordCount() == 0)
        return;
    const ListPrices prices{product->value(QStringLiteral("Fiyat")), product->value(QStringLiteral("Fiyat2")),
                            product->value(QStringLiteral("Fiyat3"))};
    std::optional<SpecialPrices> special;
    common::ResumeNext({[&] { special = specialPrices(product->value(QStringLiteral("StokKod")).toString()); }});
    const bool groupSecond = f.Fiyat2->isChecked() && f.GurupCombo->Text() == u"Fatura";
    f.PriceLevels = priceLevelsOf(prices, special, groupSecond);
}

void PriceLevels::fillEntryLine()
{
    shell::Screen &f = m_form;
    double price = 0;
    common::ResumeNext({
        [&] { f.Text1.at(1)->setText(f.StokData->Recordset()->value(QStringLiteral("StokAdi")).toString()); },
        [&] {
            const QString level = f.Label1.at(2)->Caption().trimmed();
            if (level == u"1.Fiyat") {
                price = f.PriceLevels[0];
            } else if (level == u"2.Fiyat") {
                price = f.PriceLevels[1];
            } else if (level == u"3.Fiyat") {
                price = f.PriceLevels[2];
            } else {
                f.Label1.at(2)->setCaption(QStringLiteral("Özel"));
                price = f.PriceLevels[3];
            }
        },
        [&] {
            const double off = vb::CDbl(common::CalcAmount(common::AmountProduct, QVariant(price), f.Text2.at(3)->text()));
            f.Text2.at(0)->setText(vb::Format(price - off / 100, f.PriceFormat));
        },
        [&] {
            const QString level = f.Label1.at(2)->Caption().trimmed();
            const std::shared_ptr<db::Recordset> product = f.StokData->Recordset();
            if (level == u"2.Fiyat")
                f.Text2.at(1)->setText(vb::CStr(product->value(QStringLiteral("Adet2"))));
            else if (level == u"3.Fiyat")
                f.Text2.at(1)->setText(vb::CStr(product->value(QStringLiteral("Adet3"))));
            else
                f.Text2.at(1)->setText(QStringLiteral("1"));
        },
    });
}

} // namespace catalogue
