#include "catalogue/StockViews.h"

#include "catalogue/StockOnHand.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "common/ListTabStops.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DBGrid.h"
#include "shell/ComboBox.h"
#include "shell/Screen.h"
#include "shell/GridLayouts.h"
#include "shell/Label.h"
#include "shell/NumberFormats.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

namespace {

const QString kAllProducts = QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC");
const QString kCustomers = QStringLiteral("Select * From CariKartlar Where HesKullan=False And Gurup<>'Toptan' And "
                                          "Left(CariKod,1)<>'=' Order By Unvan Asc");

struct ColumnLook
{
    QString caption;
    QString field;
    bool visible;
    QString format;
    int alignment; // 1 right, 3 general
};

void lookOfColumns(ui::DBGrid &grid, const ColumnLook (&columns)[5])
{
    for (int i = 0; i < 5; ++i) {
        ui::DBGridColumn column = grid.Columns(i);
        column.setCaption(columns[i].caption);
        column.setDataField(columns[i].field);
        column.setVisible(columns[i].visible);
        column.setNumberFormat(columns[i].format);
        column.setAlignment(columns[i].alignment);
    }
}

} // namespace

StockViews::StockViews(shell::Screen &form)
    : m_form(form)
{
    shell::Screen &f = m_form;
    connect(f.StokChk, &QCheckBox::clicked, this, [this] { StokChk_Click(); });
    connect(f.GrpCombo, &shell::ComboBox::Click, this, [this] { GrpCombo_Click(); });
    connect(f.StokCek, &QCheckBox::clicked, this, [this] { StokCek_Click(); });
    connect(f.Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
}

QString StockViews::stockQuery(const QString &group, bool onHandOnly)
{
    QString clauses;
    if (!group.isEmpty() && group != u" Tüm Guruplar")
        clauses += QStringLiteral(" And Gurup=") + db::quote(group);
    if (onHandOnly)
        clauses += QStringLiteral(" And KalanB<>0");
    // The blank after False and the one before Order By both stay, whatever the clauses.
    return QStringLiteral("Select * From StokKartlar Where StokGizle=False ") + clauses
        + QStringLiteral(" Order By StokAdi ASC");
}

void StockViews::StokChk_Click()
{
    shell::Screen &f = m_form;
    if (f.Label1.at(0)->Caption() == u" Toptan") {
        // Wholesale mode receives goods instead; the list stays on the customers (the suppliers).
        if (!f.StokChk->isChecked())
            return;
        f.StokAl->show();
        f.StokAl->raise();
        f.StokChk->setChecked(false);
        StokChk_Click();
        f.Text6.at(0)->setFocus();
        return;
    }
    const bool on = f.StokChk->isChecked();
    showStockLevels(on);
    f.CariData->Close();
    if (on)
        pointAtProducts();
    else
        pointAtCustomers();
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    shell::LoadGridLayout(f, *f.CariGrid);
    common::BofEof(*f.CariData);
}

void StockViews::showStockLevels(bool on)
{
    shell::Screen &f = m_form;
    f.Command2->setVisible(!on);
    f.Command3->setVisible(!on);
    f.Command4->setVisible(!on);
    f.StokFrm->setVisible(on);
    f.Label5->setVisible(!on);
    f.Label1.at(7)->setVisible(!on);
    f.CariGrid->Columns(4).setVisible(on);
    f.StokFrm->raise();
    f.StokChk->raise();
    f.SilinenChk->setVisible(on);
}

void StockViews::pointAtProducts()
{
    shell::Screen &f = m_form;
    const QString &quantity = f.QuantityFormat;
    const ColumnLook columns[] = {{QStringLiteral("Stok Adı"), QStringLiteral("StokAdi"), true, {}, 3},
                                  {QStringLiteral("Giren"), QStringLiteral("GirenMik"), true, quantity, 3},
                                  {QStringLiteral("Çıkan"), QStringLiteral("CikanMik"), true, quantity, 3},
                                  {QStringLiteral("+Kalan"), QStringLiteral("KalanB"), true, quantity, 1},
                                  {QStringLiteral("-Kalan"), QStringLiteral("KalanA"), true, quantity, 3}};
    lookOfColumns(*f.CariGrid, columns);
    f.CariData->setDatabaseName(shell::program().DataPath + common::files::bound::kStok);
    f.CariData->setRecordSource(kAllProducts);
    // Quiet before the group filter's refresh too: product rows are no customers for the list's own handler.
    f.BusyState = common::busy::kBulkWork;
    f.GrpCombo->setListIndex(0);
    f.BusyState = common::busy::kBulkWork;
}

void StockViews::pointAtCustomers()
{
    shell::Screen &f = m_form;
    // The customer columns of the window's design, with the hidden ones bound back to customer fields.
    const QString standard = QStringLiteral("Standard");
    const ColumnLook columns[] = {{QStringLiteral("Ünvan"), QStringLiteral("Unvan"), true, {}, 3},
                                  {QStringLiteral("Tahsilat"), QStringLiteral("Tahsilat"), false, standard, 3},
                                  {QStringLiteral("Bakiye"), QStringLiteral("Bakiye"), true, standard, 3},
                                  {QStringLiteral("Hesap"), QStringLiteral("Hesap"), true, {}, 3},
                                  {QStringLiteral("Kalan"), QStringLiteral("KalanB"), false, standard, 3}};
    lookOfColumns(*f.CariGrid, columns);
    shell::ApplyNumberFormats(f);
    f.CariData->setDatabaseName(shell::program().DataPath + common::files::bound::kCari);
    f.CariData->setRecordSource(kCustomers);
}

void StockViews::GrpCombo_Click()
{
    shell::Screen &f = m_form;
    if (!f.Command3->isEnabled())
        return;
    const QString group = f.GrpCombo->ListIndex() <= 0 ? QString() : f.GrpCombo->Text();
    f.CariData->setRecordSource(stockQuery(group, f.StokCek->isChecked()));
    common::BofEof(*f.CariData);
    f.Stoktxt->setText(QString());
    f.Stoktxt->setFocus();
}

void StockViews::StokCek_Click()
{
    GrpCombo_Click();
}

void StockViews::Check1_Click()
{
    shell::Screen &f = m_form;
    if (!f.Check1->isChecked()) {
        f.StkFrame->hide();
        return;
    }
    common::SetListTabStops(f.List2, {28});
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    try {
        common::BofEof(*f.DataMevcut);
        f.BusyState = common::busy::kProductListMoving;
        f.List2->clear();
        f.List2->addItems(StockOnHand::lines(*f.DataMevcut->Recordset(), f.StokData->DatabaseName()));
    } catch (const std::exception &) {
        // Totals that cannot be read list nothing; the frame opens all the same.
    }
    f.BusyState = common::busy::kIdle;
    f.StkFrame->show();
}

} // namespace catalogue
