/*
 * Gathers everything a collection needs from the window into one CollectionValues, hands it to
 * CollectionPosting and then brings the screen up to date. Data flows one way: the controls are
 * read before the posting, and afterwards the result supplies the voucher id and the balance. A
 * failure leaves through the catch block before any list is refreshed. The busy state brackets the
 * customer list refresh and has to be idle again before the customer is looked up.
 */
#include "sales/CollectionEntry.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "core/posting/CollectionPosting.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "sales/AmountBoxes.h"
#include "sales/PostingScreen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/ListViewsArea.h"

#include <QCheckBox>
#include <QPushButton>

namespace sales {

namespace {

// Position of the collection box in Text2, the same as Collection in AmountBoxes.
constexpr int kCollection = 2;

// The customer card current in the main list; empty while the list shows no customers (the stock or turnover view)
// or no row.
QString currentCustomer(const shell::ListViewsArea &views, const shell::DataControlsArea &data)
{
    // Stays empty on every early exit and when a read fails, so the caller gets a code or an empty
    // string but no exception from the steps below.
    QString code;
    core::ResumeNext({[&] {
        if (views.StokChk->isChecked() || views.CiroChk->isChecked())
            return;
        const std::shared_ptr<db::Recordset> cards = data.CariData->Recordset();
        // A negative position means no current row. The field check covers a record source that
        // does not deliver CariKod.
        if (cards->RecordCount() > 0 && cards->AbsolutePosition() >= 0
            && cards->fieldIndex(QStringLiteral("CariKod")) >= 0)
            code = cards->value(QStringLiteral("CariKod")).toString();
    }});
    return code;
}

std::optional<CollectionValues::Product> currentProduct(const shell::DataControlsArea &data)
{
    std::optional<CollectionValues::Product> product;
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> cards = data.StokData->Recordset();
        // The product is assigned as a whole after all three fields are read, so a failed read
        // gives no product instead of a half-filled one.
        if (cards->RecordCount() > 0 && cards->AbsolutePosition() >= 0)
            product = CollectionValues::Product{cards->value(QStringLiteral("StokKod")).toString(),
                                                cards->value(QStringLiteral("StokAdi")).toString(),
                                                cards->value(QStringLiteral("Birim")).toString()};
    }});
    return product;
}

} // namespace

CollectionEntry::CollectionEntry(const Areas &areas)
    : m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers), m_views(areas.views),
      m_state(areas.state), m_data(areas.data), m_window(areas.window)
{
}

bool CollectionEntry::PostCollection()
{
    CollectionValues values;
    values.cariKod = currentCustomer(m_views, m_data);
    // The amount goes over as the text in the box; it is not converted here.
    values.amount = m_entry.Text2.at(kCollection)->text();
    values.paymentType = m_header.Label3->Caption();
    values.mode = m_header.Label1.at(5)->Caption();
    // Kept with the values because the balance step after the posting asks for the view as it was
    // at this moment.
    values.listShown = m_customers.CariGrid->isVisible();
    values.customerBox = m_entry.Text1.at(0)->text();
    values.product = currentProduct(m_data);
    values.terminalNo = m_state.TerminalNo;
    values.now = io::Clock::now();

    const CollectionPosting posting(m_data.CariData->DatabaseName(), m_data.HareketData->DatabaseName(),
                                    m_data.IndexPrimary->DatabaseName(), m_window.yearlyNumbers());
    CollectionPosting::Posted posted;
    // The try block holds the posting alone, so trouble while refreshing the screen is not
    // reported as a failed posting.
    try {
        posted = posting.post(values);
    } catch (const std::exception &error) {
        posting_screen::restoreAfterFailure(m_entry, m_state);
        posting_screen::showFailure(QString::fromUtf8(error.what()));
        return false;
    }

    m_state.CurrentDigerId = posted.digerId;
    // The list keeps its own filter and order; finding the customer again makes the customer list's handler
    // re-point the journal, the movements and the due dates to them.
    m_state.BusyState = common::busy::kCustomerRowMoved;
    core::ResumeNext({[&] { common::BofEof(*m_data.CariData); }});
    // Idle has to come before the search below, so that the customer list's handler treats the
    // found row as an ordinary move.
    m_state.BusyState = common::busy::kIdle;
    // Each step stands alone: if the customer cannot be found, the due dates, the box and the
    // button are still updated.
    core::ResumeNext({
        [&] { m_data.CariData->Recordset()->FindFirst(QStringLiteral("CariKod=") + db::quote(values.cariKod)); },
        [&] { common::BofEof(*m_data.VadeData); },
        [&] { m_entry.Text2.at(kCollection)->setText(QStringLiteral("0")); },
        [&] { m_entry.Command2->setText(QStringLiteral("Tamam")); },
        [&] {
            if (!values.listShown)
                return;
            // A balance on the "Alacak" side is shown in red, any other in black.
            shell::layout::paint(*m_header.Label5, QPalette::WindowText,
                                 posted.hesap == u"Alacak" ? QColor(255, 0, 0) : QColor(0, 0, 0));
            m_header.Label5->setCaption(vb::CStr(posted.bakiye));
        },
    });
    return true;
}

} // namespace sales
