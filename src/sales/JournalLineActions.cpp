/*
 * Carries out the cancellation or correction of the journal line the user has chosen and brings
 * the window in line with the result. CancelLine takes the line's DigerId from the current journal
 * row, while CorrectLine uses the one Command3_Click stored in the shared state when the
 * correction began. Both hand the database work to a core class, and only after it succeeds do
 * they refresh the lists and then the balance. BusyState is switched along the way to tell the
 * other handlers which list is moving, and scope guards reset it on nearly every way out.
 */
#include "sales/JournalLineActions.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "core/posting/LineCancellation.h"
#include "core/posting/LineCorrection.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "sales/PostingScreen.h"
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
#include "shell/areas/JournalListArea.h"
#include "shell/areas/ProductListArea.h"

#include <QPushButton>
#include <QScopeGuard>

namespace sales {

namespace {

const QString kExit = QStringLiteral("Çıkış");

// The DigerId of a data control's current row, "" when it has none.
QString currentDigerId(db::DataControl &data)
{
    // Stays empty when there is no row or when reading it throws, so callers need to test only for
    // an empty id.
    QString id;
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> rows = data.Recordset();
        if (rows && !rows->Eof() && !rows->Bof())
            id = vb::CStr(rows->value(QStringLiteral("DigerId")));
    }});
    return id;
}

} // namespace

JournalLineActions::JournalLineActions(const Areas &areas)
    : m_entry(areas.entry), m_header(areas.header), m_customers(areas.customers), m_products(areas.products),
      m_journal(areas.journal), m_state(areas.state), m_data(areas.data), m_window(areas.window)
{
    connect(m_entry.Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// Writes the balance with a leading space, black for "Borç" and red for any other hesap, an empty
// one included: 250 with "Borç" shows " 250" in black.
void JournalLineActions::showBalance(double bakiye, const QString &hesap)
{
    m_header.Label5->setCaption(QLatin1Char(' ') + vb::CStr(bakiye));
    shell::layout::paint(*m_header.Label5, QPalette::WindowText,
                         hesap == u"Borç" ? QColor(0, 0, 0) : QColor(255, 0, 0));
}

void JournalLineActions::refreshLists()
{
    // The rows are committed: a list that fails to refresh is skipped, never undoes them.
    m_state.BusyState = common::busy::kBulkWork;
    // Each refresh is a step of its own, so one that throws doesn't keep the later ones from
    // running.
    core::ResumeNext({
        [&] { common::BofEof(*m_data.CariHarData); },
        [&] { common::BofEof(*m_data.SeriNoData); },
        [&] { common::BofEof(*m_data.VadeData); },
        [&] { m_customers.CariGrid->Refresh(); },
    });
    m_state.BusyState = common::busy::kProductListMoving;
    core::ResumeNext({
        [&] { common::BofEof(*m_data.StokHarData); },
        [&] { m_products.StokGrid->Refresh(); },
    });
    // This state is still set on return. While it holds, JournalList::HareketData_Reposition
    // returns early and can't overwrite Label5 with "0.00" or a day total, so callers write the
    // balance before going back to idle.
    m_state.BusyState = common::busy::kJournalListMoving;
    core::ResumeNext({[&] { common::BofEof(*m_data.HareketData); }});
}

void JournalLineActions::CancelLine()
{
    // However it ends, the entry line is idle again: no deletion armed, no correction started.
    auto idle = qScopeGuard([this] {
        m_state.BusyState = common::busy::kIdle;
        m_entry.Command2->setText(QStringLiteral("Tamam"));
        m_entry.Command3->setText(kExit);
        m_state.CorrectionDigerId.clear();
        posting_screen::restorePointer();
    });
    m_state.BusyState = common::busy::kBulkWork;
    // Without a current customer row the previous CurrentCariKod stays. CorrectLine later compares
    // against this value.
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> customers = m_data.CariData->Recordset();
        if (customers && !customers->Eof() && !customers->Bof())
            m_state.CurrentCariKod = vb::CStr(customers->value(0));
    }});
    // With no current journal row nothing is cancelled, but the guard above still resets the
    // buttons and the state.
    const QString digerId = currentDigerId(*m_data.HareketData);
    if (digerId.isEmpty())
        return;

    LineCancelled cancelled;
    // Handlers are tried in order, so the refusal, which must leave the buttons alone, comes
    // before the general failures.
    try {
        cancelled = LineCancellation(m_data.CariData->DatabaseName(), m_data.StokData->DatabaseName(),
                                     m_data.HareketData->DatabaseName(), m_data.SeriNoData->DatabaseName())
                        .cancel(digerId, m_entry.Text1.at(0)->text());
    } catch (const LineAlreadySent &refusal) {
        // Refused, the press changes nothing but the busy state: OK stays disabled and both buttons keep their
        // captions until the journal list or the entry boxes act on them.
        idle.dismiss();
        ui::MsgBox(refusal.reason(), ui::vbOKOnly);
        m_state.BusyState = common::busy::kCustomerRowMoved;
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
    // The same rule as in JournalList::HareketData_Reposition, repeated here because that handler
    // is quiet during the refresh: style 3 while lines remain, 5 once the journal is empty.
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> lines = m_data.HareketData->Recordset();
        m_journal.HareketGrid->setMarqueeStyle(lines && lines->RecordCount() > 0 ? 3 : 5);
    }});
    // Set before the focus moves, since handlers that setFocus triggers run before the guard does
    // and would otherwise still see the journal list as moving.
    m_state.BusyState = common::busy::kIdle;
    // The product list's focus puts the entry line back to idle ("Tamam", "Çıkış", no correction).
    m_products.StokGrid->setFocus();
}

void JournalLineActions::CorrectLine()
{
    // Gathered before the refresh, because a journal row change can refill the entry boxes through
    // JournalList::fillEntryBoxes.
    const CorrectionValues values{m_state.CorrectionDigerId, m_entry.Text2.at(0)->text(), m_entry.Text2.at(1)->text(),
                                  m_entry.Label2->Caption()};
    // Applied or refused, the correction is over: the exit button is the exit again.
    const auto done = qScopeGuard([this] {
        m_entry.Command3->setText(kExit);
        m_entry.Command3->setEnabled(true);
        m_state.CorrectionDigerId.clear();
        m_state.BusyState = common::busy::kIdle;
        posting_screen::restorePointer();
    });
    // Besides blocking a second press, a disabled exit button also keeps
    // JournalList::HareketData_Reposition quiet until the guard enables it again.
    m_entry.Command3->setEnabled(false);
    m_entry.Command2->setEnabled(false);
    m_state.BusyState = common::busy::kJournalListMoving;

    LineCorrected corrected;
    try {
        corrected = LineCorrection(m_data.CariData->DatabaseName(), m_data.StokData->DatabaseName(),
                                   m_data.HareketData->DatabaseName())
                        .correct(values);
    } catch (const std::exception &error) {
        // A PostingError brings its own reason text; any other exception has only what(), read as
        // UTF-8.
        const auto *refusal = dynamic_cast<const PostingError *>(&error);
        posting_screen::restoreAfterFailure(m_entry, m_state);
        posting_screen::showFailure(refusal ? refusal->reason() : QString::fromUtf8(error.what()));
        return;
    }

    refreshLists();
    // The corrected line may belong to another customer than the current one, whose balance must
    // then stay on display.
    if (corrected.cariKod == m_state.CurrentCariKod)
        showBalance(corrected.bakiye, corrected.hesap);
    // Puts the journal back on the corrected line after the refresh. The state is still
    // kJournalListMoving, so this move doesn't replace the balance just shown.
    core::ResumeNext({[&] {
        const std::shared_ptr<db::Recordset> lines = m_data.HareketData->Recordset();
        lines->FindFirst(QStringLiteral("DigerId=") + db::quote(values.digerId));
    }});
}

void JournalLineActions::Command3_Click()
{
    if (!shell::correctionOffered(m_entry)) {
        m_window.mainWindow().close();
        return;
    }
    // Starting a correction only remembers the line and moves to the price box; nothing is written
    // until CorrectLine runs.
    m_state.CorrectionDigerId = currentDigerId(*m_data.HareketData);
    // The journal grid leaves "Satır Sil" on this button when it loses the focus, so the caption
    // has to be put back here.
    m_entry.Command2->setText(QStringLiteral("Tamam"));
    m_entry.Text2.at(0)->setFocus();
}

} // namespace sales
