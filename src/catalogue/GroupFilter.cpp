#include "catalogue/GroupFilter.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DBGrid.h"
#include "shell/ComboBox.h"
#include "shell/CustomerQuery.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/PriceColumn.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

namespace {

const QString kAllGroups = QStringLiteral("Tüm Guruplar");
const QString kSize = QStringLiteral("Size");

} // namespace

GroupFilter::GroupFilter(shell::Screen &form)
    : m_form(form)
{
    connect(m_form.GurupCombo, &shell::ComboBox::Click, this, [this] { GurupCombo_Click(); });
    connect(m_form.ComboCmd, &QPushButton::clicked, this, [this] { ComboCmd_Click(); });
}

void GroupFilter::GurupCombo_Click()
{
    shell::Screen &f = m_form;
    if (!f.ComboCmd->isEnabled())
        return;
    // The list is quiet while it is re-queried and idle afterwards, also when the query fails.
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    f.Text1.at(0)->setText(QString());
    const QString group = f.GurupCombo->Text();
    if (shell::groupsOfCustomers(f))
        chooseCustomerGroup(group);
    else
        chooseProductGroup(group);
}

void GroupFilter::chooseCustomerGroup(const QString &group)
{
    shell::Screen &f = m_form;
    if (group == kAllGroups) {
        f.CariData->setRecordSource(shell::CustomerQuery::everyCardInUse());
    } else {
        f.CariData->setRecordSource(shell::CustomerQuery::forGroup(group));
        const bool wholesale = group == u"Toptan";
        f.Label1.at(5)->setCaption(wholesale ? QStringLiteral(" Ödeme") : QStringLiteral(" Tahsilat"));
        f.Label1.at(0)->setCaption(wholesale ? QStringLiteral(" Toptan") : QStringLiteral(" Satış"));
    }
    f.CustomerGroup = group;
    shell::OptionSettings().saveText(kSize, QStringLiteral("CGurup"), group);
    f.BusyState = common::busy::kListRefilling;
    common::BofEof(*f.CariData);
    const std::shared_ptr<db::Recordset> customers = f.CariData->Recordset();
    if (customers->RecordCount() > 0) {
        f.Text1.at(0)->setText(customers->value(QStringLiteral("Unvan")).toString());
        f.CariGrid->setFocus();
    }
    shell::bindPriceColumn(f, group);
}

void GroupFilter::chooseProductGroup(const QString &group)
{
    shell::Screen &f = m_form;
    if (f.GurupCombo->ListIndex() != 0)
        f.StokData->setRecordSource(QStringLiteral("Select * From StokKartlar Where StokGizle=False And Gurup=")
                                    + db::quote(group) + QStringLiteral(" Order By StokAdi Asc"));
    else
        f.StokData->setRecordSource(
            QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC"));
    shell::OptionSettings().saveText(kSize, QStringLiteral("SGurup"), group);
    f.BusyState = common::busy::kProductListMoving;
    common::BofEof(*f.StokData);
}

void GroupFilter::ComboCmd_Click()
{
    shell::Screen &f = m_form;
    f.ComboCmd->setEnabled(false);
    f.GurupData->Close();
    f.ComboCmd->setEnabled(true);
    if (shell::groupsOfCustomers(f)) {
        shell::setGroupsOfCustomers(f, false);
        f.GurupData->setDatabaseName(shell::program().DataPath + common::files::bound::kStok);
    } else {
        shell::setGroupsOfCustomers(f, true);
        f.GurupData->setDatabaseName(shell::program().DataPath + common::files::bound::kCari);
    }
    common::BofEof(*f.GurupData);
    f.GurupCombo->clear();
    f.GurupCombo->addItem(kAllGroups);
    f.GurupCombo->setListIndex(0);
    const std::shared_ptr<db::Recordset> groups = f.GurupData->Recordset();
    for (; !groups->Eof(); groups->MoveNext()) {
        const QString name = groups->value(0).toString();
        if (!name.contains(QStringLiteral("Dorvika")))
            f.GurupCombo->addItem(name);
    }
}

} // namespace catalogue
