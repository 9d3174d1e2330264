#include "sales/SaleLineEntry.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "core/posting/JournalCodes.h"
#include "core/posting/PostingError.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "sales/PostingScreen.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ScreenState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/ProductListArea.h"
#include "shell/areas/SerialFrameArea.h"

#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace sales {

SaleLineEntry::SaleLineEntry(const Areas &areas)
    : m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers), m_products(areas.products),
      m_serialFrame(areas.serialFrame), m_state(areas.state), m_data(areas.data), m_window(areas.window)
{
}

SaleLineValues SaleLineEntry::values() const
{
    SaleLineValues v;
    v.kind = shell::lineKind(m_entry);
    v.priceLevel = m_header.Label1.at(2)->Caption();
    v.customerBox = m_entry.Text1.at(0)->text();
    v.currentCariKod = m_state.CurrentCariKod;
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> products = m_data.StokData->Recordset();
        if (products->RecordCount() > 0 && !products->Eof() && !products->Bof())
            v.stokKod = products->value(QStringLiteral("StokKod")).toString();
    }});
    v.price = m_entry.Text2.at(0)->text();
    v.quantity = m_entry.Text2.at(1)->text();
    v.amount = m_entry.Label2->Caption();
    for (int i = 0; i < m_serialFrame.List1->count(); ++i)
        v.serials << m_serialFrame.List1->item(i)->text();
    v.receiptNo = m_state.CurrentReceiptNo;
    v.terminalNo = m_state.TerminalNo;
    // A serial number found for another product than the line's stays off the line.
    if (!v.stokKod.isEmpty() && m_state.ScannedSerialStokKod == v.stokKod)
        v.scannedSerial = m_state.ScannedSerial;
    if (shell::groupsOfCustomers(m_customers) && m_customers.GurupCombo->ListIndex() > 0)
        v.customerGroup = m_customers.GurupCombo->Text();
    v.now = io::Clock::now();
    return v;
}

SaleLinePosting SaleLineEntry::posting() const
{
    return SaleLinePosting(m_data.CariData->DatabaseName(), m_data.StokData->DatabaseName(),
                           m_data.HareketData->DatabaseName(), m_data.SeriNoData->DatabaseName(),
                           m_data.IndexPrimary->DatabaseName(), m_window.yearlyNumbers());
}

void SaleLineEntry::check() const
{
    posting().check(values());
}

bool SaleLineEntry::PostSaleLine()
{
    const SaleLineValues v = values();
    m_state.BusyState = common::busy::kBulkWork;
    SaleLinePosted posted;
    QString failure;
    bool failed = true;
    {
        // Whatever ends the posting early, the screen is usable again before anything is shown.
        auto restore = qScopeGuard([this] { posting_screen::restoreAfterFailure(m_entry, m_state); });
        try {
            posted = posting().post(v);
            restore.dismiss();
            failed = false;
        } catch (const PostingError &error) {
            failure = error.reason();
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (failed) {
        posting_screen::showFailure(failure);
        return false;
    }
    showPosted(posted, v);
    return true;
}

void SaleLineEntry::showPosted(const SaleLinePosted &posted, const SaleLineValues &v)
{
    // The rows are committed: nothing below may undo them, so a list that fails to refresh is skipped.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    // The lists' moves below (the customer list onto a card the posting made, and the journal that follows it)
    // leave OK as the press left it, until the entry boxes enable it.
    const bool okEnabled = m_entry.Command2->isEnabled();
    m_state.CurrentDigerId = posted.digerId;
    m_state.CurrentCariKod = posted.cariKod;
    m_state.ScannedSerial.clear();
    m_state.ScannedSerialStokKod.clear();
    if (v.kind != core::kinds::kReturn)
        m_state.DateCriterion = v.now.date().toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
    m_serialFrame.List1->clear();

    m_state.BusyState = common::busy::kBulkWork;
    core::ResumeNext({
        [&] { common::BofEof(*m_data.VadeData); },
        [&] { common::BofEof(*m_data.OzelFiyat); },
    });
    m_state.BusyState = common::busy::kProductListMoving;
    core::ResumeNext({
        [&] { common::BofEof(*m_data.StokHarData); },
        // Another program may have deleted the product meanwhile: the list never stays on a vanished row.
        [&] { common::StandOnRow(*m_data.StokData, QStringLiteral("StokKod"), v.stokKod); },
        [&] { m_products.StokGrid->Refresh(); },
    });
    m_state.BusyState = common::busy::kListRefilling;
    m_header.Label5->setCaption(QLatin1Char(' ') + vb::CStr(posted.bakiye));
    shell::layout::paint(*m_header.Label5, QPalette::WindowText,
                         posted.hesap == u"Alacak" ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_state.BusyState = common::busy::kBulkWork;
    core::ResumeNext({
        [&] { common::BofEof(*m_data.CariHarData); },
        [&] { common::BofEof(*m_data.SeriNoData); },
        // The customer list stands on the posted customer's card, which the posting may have just made, and never
        // on a card another program deleted meanwhile: the product list's focus reads the balance from it.
        [&] { common::StandOnRow(*m_data.CariData, QStringLiteral("CariKod"), posted.cariKod); },
        [&] { m_customers.CariGrid->Refresh(); },
    });
    m_state.BusyState = common::busy::kJournalListMoving;
    core::ResumeNext({[&] { common::BofEof(*m_data.HareketData); }});
    m_state.BusyState = common::busy::kIdle;
    m_entry.Command2->setEnabled(okEnabled);

    m_entry.Text2.at(1)->setText(QStringLiteral("0"));
    m_header.Label1.at(2)->setCaption(QStringLiteral("1.Fiyat"));
    m_entry.Text2.at(0)->setText(vb::CStr(m_state.PriceLevels.at(0)));
    m_products.StokGrid->setFocus();
}

} // namespace sales
