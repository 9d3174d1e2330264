#include "sales/JournalLineActions.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/LineCorrection.h"
#include "sales/PostingScreen.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/ScreenState.h"
#include "shell/TextBox.h"

#include <QPushButton>
#include <QScopeGuard>

namespace sales {

namespace {

const QString kExit = QStringLiteral("Çıkış");

// The DigerId of a data control's current row, "" when it has none.
QString currentDigerId(db::DataControl &data)
{
    QString id;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> rows = data.Recordset();
        if (rows && !rows->Eof() && !rows->Bof())
            id = vb::CStr(rows->value(QStringLiteral("DigerId")));
    }});
    return id;
}

} // namespace

JournalLineActions::JournalLineActions(shell::Screen &form)
    : m_form(form)
{
    connect(m_form.Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void JournalLineActions::showBalance(double bakiye, const QString &hesap)
{
    m_form.Label5->setCaption(QLatin1Char(' ') + vb::CStr(bakiye));
    shell::layout::paint(*m_form.Label5, QPalette::WindowText,
                         hesap == u"Borç" ? QColor(0, 0, 0) : QColor(255, 0, 0));
}

void JournalLineActions::refreshLists()
{
    shell::Screen &f = m_form;
    // The rows are committed: a list that fails to refresh is skipped, never undoes them.
    f.BusyState = common::busy::kBulkWork;
    common::ResumeNext({
        [&] { common::BofEof(*f.CariHarData); },
        [&] { common::BofEof(*f.SeriNoData); },
        [&] { common::BofEof(*f.VadeData); },
        [&] { f.CariGrid->Refresh(); },
    });
    f.BusyState = common::busy::kProductListMoving;
    common::ResumeNext({
        [&] { common::BofEof(*f.StokHarData); },
        [&] { f.StokGrid->Refresh(); },
    });
    f.BusyState = common::busy::kJournalListMoving;
    common::ResumeNext({[&] { common::BofEof(*f.HareketData); }});
}

void JournalLineActions::CancelLine()
{
    shell::Screen &f = m_form;
    // However it ends, the entry line is idle again: no deletion armed, no correction started.
    auto idle = qScopeGuard([&f] {
        f.BusyState = common::busy::kIdle;
        f.Command2->setText(QStringLiteral("Tamam"));
        f.Command3->setText(kExit);
        f.CorrectionDigerId.clear();
        posting_screen::restorePointer();
    });
    f.BusyState = common::busy::kBulkWork;
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> customers = f.CariData->Recordset();
        if (customers && !customers->Eof() && !customers->Bof())
            f.CurrentCariKod = vb::CStr(customers->value(0));
    }});
    const QString digerId = currentDigerId(*f.HareketData);
    if (digerId.isEmpty())
        return;

    LineCancelled cancelled;
    try {
        cancelled = LineCancellation(f.CariData->DatabaseName(), f.StokData->DatabaseName(),
                                     f.HareketData->DatabaseName(), f.SeriNoData->DatabaseName())
                        .cancel(digerId, f.Text1.at(0)->text());
    } catch (const LineAlreadySent &refusal) {
        // Refused, the press changes nothing but the busy state: OK stays disabled and both buttons keep their
        // captions until the journal list or the entry boxes act on them.
        idle.dismiss();
        ui::MsgBox(refusal.reason(), ui::vbOKOnly);
        f.BusyState = common::busy::kCustomerRowMoved;
        return;
    } catch (const PostingError &error) {
        posting_screen::showFailure(error.reason());
        return;
    } catch (const std::exception &error) {
        posting_screen::showFailure(QString::fromUtf8(error.what()));
        return;
    }

    refreshLists();
    if (cancelled.customerFound)
        showBalance(cancelled.bakiye, cancelled.hesap);
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> lines = f.HareketData->Recordset();
        f.HareketGrid->setMarqueeStyle(lines && lines->RecordCount() > 0 ? 3 : 5);
    }});
    f.BusyState = common::busy::kIdle;
    // The product list's focus puts the entry line back to idle ("Tamam", "Çıkış", no correction).
    f.StokGrid->setFocus();
}

void JournalLineActions::CorrectLine()
{
    shell::Screen &f = m_form;
    const CorrectionValues values{f.CorrectionDigerId, f.Text2.at(0)->text(), f.Text2.at(1)->text(),
                                  f.Label2->Caption()};
    // Applied or refused, the correction is over: the exit button is the exit again.
    const auto done = qScopeGuard([&f] {
        f.Command3->setText(kExit);
        f.Command3->setEnabled(true);
        f.CorrectionDigerId.clear();
        f.BusyState = common::busy::kIdle;
        posting_screen::restorePointer();
    });
    f.Command3->setEnabled(false);
    f.Command2->setEnabled(false);
    f.BusyState = common::busy::kJournalListMoving;

    LineCorrected corrected;
    try {
        corrected = LineCorrection(f.CariData->DatabaseName(), f.StokData->DatabaseName(),
                                   f.HareketData->DatabaseName())
                        .correct(values);
    } catch (const std::exception &error) {
        const auto *refusal = dynamic_cast<const PostingError *>(&error);
        posting_screen::restoreAfterFailure(f);
        posting_screen::showFailure(refusal ? refusal->reason() : QString::fromUtf8(error.what()));
        return;
    }

    refreshLists();
    if (corrected.cariKod == f.CurrentCariKod)
        showBalance(corrected.bakiye, corrected.hesap);
    common::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> lines = f.HareketData->Recordset();
        lines->FindFirst(QStringLiteral("DigerId=") + db::quote(values.digerId));
    }});
}

void JournalLineActions::Command3_Click()
{
    shell::Screen &f = m_form;
    if (!shell::correctionOffered(f)) {
        f.close();
        return;
    }
    f.CorrectionDigerId = currentDigerId(*f.HareketData);
    f.Command2->setText(QStringLiteral("Tamam"));
    f.Text2.at(0)->setFocus();
}

} // namespace sales
