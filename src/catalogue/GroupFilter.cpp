/*
 * Turns a choice in the group combo into a new query for the customer list or the product list,
 * and refills the combo when its switch button changes the kind of groups. A flag kept with the
 * customer area, read through groupsOfCustomers, decides which of the two lists a choice goes to,
 * so the switch flips it before it makes its own choice. BusyState is raised around each re-query
 * and falls back to idle when the choice has been handled. The choice is also saved as a setting,
 * under a separate key for each kind.
 */
#include "catalogue/GroupFilter.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/FileNames.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "shell/ComboBox.h"
#include "shell/CustomerQuery.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/ProgramState.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"

#include <QPushButton>
#include <QScopeGuard>

namespace catalogue {

namespace {

const QString kAllGroups = QStringLiteral("Tüm Guruplar");
const QString kSize = QStringLiteral("Size");

} // namespace

GroupFilter::GroupFilter(shell::CustomerListArea &customers, shell::HeaderArea &header, shell::EntryLineArea &entry,
                         shell::SharedState &state, shell::DataControlsArea &data, shell::WindowServices &window)
    : m_customers(customers), m_header(header), m_entry(entry), m_state(state), m_data(data), m_window(window)
{
    connect(m_customers.GurupCombo, &shell::ComboBox::Click, this, [this] { GurupCombo_Click(); });
    connect(m_customers.ComboCmd, &QPushButton::clicked, this, [this] { ComboCmd_Click(); });
}

void GroupFilter::GurupCombo_Click()
{
    // The button's enabled state is the gate for choices: ComboCmd_Click disables it while the
    // group data closes, and a choice raised in that time is dropped here.
    if (!m_customers.ComboCmd->isEnabled())
        return;
    // The list is quiet while it is re-queried and idle afterwards, also when the query fails.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    // Emptied before the query, so a customer group without cards, or a choice of a product group,
    // leaves no earlier customer's name in the box.
    m_entry.Text1.at(0)->setText(QString());
    const QString group = m_customers.GurupCombo->Text();
    if (shell::groupsOfCustomers(m_customers))
        chooseCustomerGroup(group);
    else
        chooseProductGroup(group);
}

void GroupFilter::chooseCustomerGroup(const QString &group)
{
    // The choice of all groups changes only the query; the two captions below keep the wording of
    // the last named group.
    if (group == kAllGroups) {
        m_data.CariData->setRecordSource(shell::CustomerQuery::everyCardInUse());
    } else {
        m_data.CariData->setRecordSource(shell::CustomerQuery::forGroup(group));
        const bool wholesale = group == u"Toptan";
        m_header.Label1.at(5)->setCaption(wholesale ? QStringLiteral(" Ödeme") : QStringLiteral(" Tahsilat"));
        m_header.Label1.at(0)->setCaption(wholesale ? QStringLiteral(" Toptan") : QStringLiteral(" Satış"));
    }
    m_state.CustomerGroup = group;
    shell::OptionSettings().saveText(kSize, QStringLiteral("CGurup"), group);
    // Raised before the query runs, so that handlers of the row moves can tell a refill from a
    // user's choice; PriceLevels, for one, does not fill the entry line in this state.
    m_state.BusyState = common::busy::kListRefilling;
    common::BofEof(*m_data.CariData);
    const std::shared_ptr<db::Recordset> customers = m_data.CariData->Recordset();
    if (customers->RecordCount() > 0) {
        m_entry.Text1.at(0)->setText(customers->value(QStringLiteral("Unvan")).toString());
        m_customers.CariGrid->setFocus();
    }
    m_window.bindPriceColumn(group);
}

void GroupFilter::chooseProductGroup(const QString &group)
{
    // Entry 0 is the all-groups entry, because ComboCmd_Click adds it first; the customer branch
    // recognises it by its text instead.
    if (m_customers.GurupCombo->ListIndex() != 0)
        m_data.StokData->setRecordSource(QStringLiteral("Select * From StokKartlar Where StokGizle=False And Gurup=")
                                         + db::quote(group) + QStringLiteral(" Order By StokAdi Asc"));
    else
        m_data.StokData->setRecordSource(
            QStringLiteral("Select * From StokKartlar Where StokGizle=False Order By StokAdi ASC"));
    shell::OptionSettings().saveText(kSize, QStringLiteral("SGurup"), group);
    m_state.BusyState = common::busy::kProductListMoving;
    common::BofEof(*m_data.StokData);
}

void GroupFilter::ComboCmd_Click()
{
    m_customers.ComboCmd->setEnabled(false);
    m_data.GurupData->Close();
    // Enabled again before the combo is refilled, because selecting entry 0 below counts as a
    // choice and would otherwise be ignored.
    m_customers.ComboCmd->setEnabled(true);
    if (shell::groupsOfCustomers(m_customers)) {
        shell::setGroupsOfCustomers(m_customers, false);
        m_data.GurupData->setDatabaseName(shell::program().DataPath + core::files::bound::kStok);
    } else {
        shell::setGroupsOfCustomers(m_customers, true);
        m_data.GurupData->setDatabaseName(shell::program().DataPath + core::files::bound::kCari);
    }
    common::BofEof(*m_data.GurupData);
    m_customers.GurupCombo->clear();
    m_customers.GurupCombo->addItem(kAllGroups);
    // Selected while it is the only entry and after the flag was flipped, so the newly chosen kind
    // of list starts out showing all its groups.
    m_customers.GurupCombo->setListIndex(0);
    const std::shared_ptr<db::Recordset> groups = m_data.GurupData->Recordset();
    for (; !groups->Eof(); groups->MoveNext()) {
        const QString name = groups->value(0).toString();
        if (!name.contains(QStringLiteral("Dorvika")))
            m_customers.GurupCombo->addItem(name);
    }
}

} // namespace catalogue
