#include "sales/CollectionEntry.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "sales/AmountBoxes.h"
#include "core/posting/CollectionPosting.h"
#include "sales/PostingScreen.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QPushButton>

namespace sales {

namespace {

constexpr int kCollection = 2;

// The customer card current in the main list; empty while the list shows no customers (the stock or turnover view)
// or no row.
QString currentCustomer(shell::Screen &f)
{
    QString code;
    common::ResumeNext({[&] {
        if (f.StokChk->isChecked() || f.CiroChk->isChecked())
            return;
        const std::shared_ptr<db::Recordset> cards = f.CariData->Recordset();
        if (cards->RecordCount() > 0 && cards->AbsolutePosition() >= 0 && cards->fieldIndex(QStringLiteral("CariKod")) >= 0)
            code = cards->value(QStringLiteral("CariKod")).toString();
    }});
    return code;
}

std::optional<CollectionValues::Product> currentProduct(shell::Screen &f)
{
    std::optional<CollectionValues::Product> product;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> cards = f.StokData->Recordset();
        if (cards->RecordCount() > 0 && cards->AbsolutePosition() >= 0)
            product = CollectionValues::Product{cards->value(QStringLiteral("StokKod")).toString(),
                                                cards->value(QStringLiteral("StokAdi")).toString(),
                                                cards->value(QStringLiteral("Birim")).toString()};
    }});
    return product;
}

} // namespace

CollectionEntry::CollectionEntry(shell::Screen &form)
    : m_form(form)
{
}

bool CollectionEntry::PostCollection()
{
    shell::Screen &f = m_form;
    CollectionValues values;
    values.cariKod = currentCustomer(f);
    values.amount = f.Text2.at(kCollection)->text();
    values.paymentType = f.Label3->Caption();
    values.mode = f.Label1.at(5)->Caption();
    values.listShown = f.CariGrid->isVisible();
    values.customerBox = f.Text1.at(0)->text();
    values.product = currentProduct(f);
    values.terminalNo = f.TerminalNo;
    values.now = io::Clock::now();

    const CollectionPosting posting(f.CariData->DatabaseName(), f.HareketData->DatabaseName(),
                                    f.IndexPrimary->DatabaseName(), f.yearlyNumbers());
    CollectionPosting::Posted posted;
    try {
        posted = posting.post(values);
    } catch (const std::exception &error) {
        posting_screen::restoreAfterFailure(f);
        posting_screen::showFailure(QString::fromUtf8(error.what()));
        return false;
    }

    f.CurrentDigerId = posted.digerId;
    // The list keeps its own filter and order; finding the customer again makes the customer list's handler
    // re-point the journal, the movements and the due dates to them.
    f.BusyState = common::busy::kCustomerRowMoved;
    common::ResumeNext({[&] { common::BofEof(*f.CariData); }});
    f.BusyState = common::busy::kIdle;
    common::ResumeNext({
        [&] { f.CariData->Recordset()->FindFirst(QStringLiteral("CariKod=") + db::quote(values.cariKod)); },
        [&] { common::BofEof(*f.VadeData); },
        [&] { f.Text2.at(kCollection)->setText(QStringLiteral("0")); },
        [&] { f.Command2->setText(QStringLiteral("Tamam")); },
        [&] {
            if (!values.listShown)
                return;
            shell::layout::paint(*f.Label5, QPalette::WindowText,
                                 posted.hesap == u"Alacak" ? QColor(255, 0, 0) : QColor(0, 0, 0));
            f.Label5->setCaption(vb::CStr(posted.bakiye));
        },
    });
    return true;
}

} // namespace sales
