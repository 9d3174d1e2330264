#include "sales/SaleLineEntry.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "core/posting/JournalCodes.h"
#include "core/posting/PostingError.h"
#include "sales/PostingScreen.h"
#include "shell/ComboBox.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

namespace sales {

SaleLineEntry::SaleLineEntry(shell::Screen &form)
    : m_form(form)
{
}

SaleLineValues SaleLineEntry::values() const
{
    shell::Screen &f = m_form;
    SaleLineValues v;
    v.kind = shell::lineKind(f);
    v.priceLevel = f.Label1.at(2)->Caption();
    v.customerBox = f.Text1.at(0)->text();
    v.currentCariKod = f.CurrentCariKod;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> products = f.StokData->Recordset();
        if (products->RecordCount() > 0 && !products->Eof() && !products->Bof())
            v.stokKod = products->value(QStringLiteral("StokKod")).toString();
    }});
    v.price = f.Text2.at(0)->text();
    v.quantity = f.Text2.at(1)->text();
    v.amount = f.Label2->Caption();
    for (int i = 0; i < f.List1->count(); ++i)
        v.serials << f.List1->item(i)->text();
    v.receiptNo = f.CurrentReceiptNo;
    v.terminalNo = f.TerminalNo;
    // A serial number found for another product than the line's stays off the line.
    if (!v.stokKod.isEmpty() && f.ScannedSerialStokKod == v.stokKod)
        v.scannedSerial = f.ScannedSerial;
    if (shell::groupsOfCustomers(f) && f.GurupCombo->ListIndex() > 0)
        v.customerGroup = f.GurupCombo->Text();
    v.now = io::Clock::now();
    return v;
}

SaleLinePosting SaleLineEntry::posting() const
{
    shell::Screen &f = m_form;
    return SaleLinePosting(f.CariData->DatabaseName(), f.StokData->DatabaseName(), f.HareketData->DatabaseName(),
                           f.SeriNoData->DatabaseName(), f.IndexPrimary->DatabaseName(), f.yearlyNumbers());
}

void SaleLineEntry::check() const
{
    posting().check(values());
}

bool SaleLineEntry::PostSaleLine()
{
    shell::Screen &f = m_form;
    const SaleLineValues v = values();
    f.BusyState = common::busy::kBulkWork;
    SaleLinePosted posted;
    QString failure;
    bool failed = true;
    {
        // Whatever ends the posting early, the screen is usable again before anything is shown.
        auto restore = qScopeGuard([&f] { posting_screen::restoreAfterFailure(f); });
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
    shell::Screen &f = m_form;
    // The rows are committed: nothing below may undo them, so a list that fails to refresh is skipped.
    const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
    // The lists' moves below (the customer list onto a card the posting made, and the journal that follows it)
    // leave OK as the press left it, until the entry boxes enable it.
    const bool okEnabled = f.Command2->isEnabled();
    f.CurrentDigerId = posted.digerId;
    f.CurrentCariKod = posted.cariKod;
    f.ScannedSerial.clear();
    f.ScannedSerialStokKod.clear();
    if (v.kind != common::kinds::kReturn)
        f.DateCriterion = v.now.date().toString(QStringLiteral("'#'MM/dd/yyyy'#'"));
    f.List1->clear();

    f.BusyState = common::busy::kBulkWork;
    common::ResumeNext({
        [&] { common::BofEof(*f.VadeData); },
        [&] { common::BofEof(*f.OzelFiyat); },
    });
    f.BusyState = common::busy::kProductListMoving;
    common::ResumeNext({
        [&] { common::BofEof(*f.StokHarData); },
        // Another program may have deleted the product meanwhile: the list never stays on a vanished row.
        [&] { common::StandOnRow(*f.StokData, QStringLiteral("StokKod"), v.stokKod); },
        [&] { f.StokGrid->Refresh(); },
    });
    f.BusyState = common::busy::kListRefilling;
    f.Label5->setCaption(QLatin1Char(' ') + vb::CStr(posted.bakiye));
    shell::layout::paint(*f.Label5, QPalette::WindowText,
                         posted.hesap == u"Alacak" ? QColor(255, 0, 0) : QColor(0, 0, 0));
    f.BusyState = common::busy::kBulkWork;
    common::ResumeNext({
        [&] { common::BofEof(*f.CariHarData); },
        [&] { common::BofEof(*f.SeriNoData); },
        // The customer list stands on the posted customer's card, which the posting may have just made, and never
        // on a card another program deleted meanwhile: the product list's focus reads the balance from it.
        [&] { common::StandOnRow(*f.CariData, QStringLiteral("CariKod"), posted.cariKod); },
        [&] { f.CariGrid->Refresh(); },
    });
    f.BusyState = common::busy::kJournalListMoving;
    common::ResumeNext({[&] { common::BofEof(*f.HareketData); }});
    f.BusyState = common::busy::kIdle;
    f.Command2->setEnabled(okEnabled);

    f.Text2.at(1)->setText(QStringLiteral("0"));
    f.Label1.at(2)->setCaption(QStringLiteral("1.Fiyat"));
    f.Text2.at(0)->setText(vb::CStr(f.PriceLevels.at(0)));
    f.StokGrid->setFocus();
}

} // namespace sales
