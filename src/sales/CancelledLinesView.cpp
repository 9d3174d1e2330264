/*
 * Swaps the record source and the position of the journal grid when the box is ticked, and puts
 * both back when it is unticked. The password check comes first, so a refused entry leaves the
 * list and its geometry as they were. m_open records that a source and a geometry are put aside,
 * which keeps a repeated tick from overwriting them and an untick from restoring nothing. Both
 * directions end with a refresh of the journal data under a busy state.
 */
#include "sales/CancelledLinesView.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/io/PasswordHash.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "shell/SharedState.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/JournalListArea.h"
#include "shell/areas/ListViewsArea.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace sales {

namespace {

// These two names locate the stored password. Under a changed name none would be found, and the
// next entry would count as the first.
const QString kSize = QStringLiteral("Size");
const QString kPasswordKey = QStringLiteral("iSif");

} // namespace

const QString CancelledLinesView::kQuery = QStringLiteral(
    "Select * From Datam Where Durum='Iptal' Order By Tarih Desc");

CancelledLinesView::CancelledLinesView(shell::ListViewsArea &views, shell::JournalListArea &journal,
                                       shell::CustomerListArea &customers, shell::SharedState &state,
                                       shell::DataControlsArea &data, shell::WindowServices &window)
    : m_views(views), m_journal(journal), m_customers(customers), m_state(state), m_data(data), m_window(window)
{
    // Toggled, not clicked: a change made in code is a click too, except the unticking below, which blocks it.
    connect(m_views.SilinenChk, &QCheckBox::toggled, this, [this] { SilinenChk_Click(); });
}

void CancelledLinesView::untick()
{
    const QSignalBlocker quiet(m_views.SilinenChk);
    m_views.SilinenChk->setChecked(false);
    // With the signal blocked, SilinenChk_Click does not run, so the stock box it disabled is
    // enabled here.
    m_views.StokChk->setEnabled(true);
}

bool CancelledLinesView::passwordAccepted()
{
    const QString stored = io::GetSetting(io::exeName(), kSize, kPasswordKey);
    const QString typed = ui::InputBox(QStringLiteral("Lütfen Kullanım Şifresi Girin"),
                                       QStringLiteral("Kullanım Şifresi"), QString(), true);
    if (stored.isEmpty()) {
        // The first use sets the password; no entry sets none.
        if (typed.isEmpty())
            return false;
        io::SaveSetting(io::exeName(), kSize, kPasswordKey, io::hashPassword(typed));
        return true;
    }
    // Once a password is stored, an empty or abandoned entry counts as a wrong one.
    if (typed.isEmpty() || !io::verifyPassword(stored, typed)) {
        ui::MsgBox(QStringLiteral("Key is invalid."), ui::vbCritical, QStringLiteral("SecureKey"));
        m_window.EndAtOnce();
        return false;
    }
    // A value kept in clear (or hashed in an older form) is replaced once it has been confirmed.
    if (io::needsRehash(stored))
        io::SaveSetting(io::exeName(), kSize, kPasswordKey, io::hashPassword(typed));
    return true;
}

void CancelledLinesView::SilinenChk_Click()
{
    ui::DBGrid &journal = *m_journal.HareketGrid;
    const bool ticked = m_views.SilinenChk->isChecked();
    m_views.StokChk->setEnabled(!ticked);
    // The box state alone is not enough: m_open makes sure the ordinary source is put aside once
    // per opening.
    if (ticked && !m_open) {
        if (!passwordAccepted()) {
            // The prompt may end with the window unloaded or the program ending; the controls are
            // then left alone.
            if (!m_window.isUnloaded() && !m_window.isEndedAtOnce())
                untick();
            return;
        }
        // Source and parameters belong together and must be read before setRecordSource replaces
        // them, or closing the view could not restore the list.
        m_savedSource = m_data.HareketData->RecordSource();
        m_savedParameters = m_data.HareketData->parameters();
        SavedGridHeight = float(journal.height());
        SavedGridTop = float(journal.y());
        // The grid takes its top and height from the customer grid but keeps its own left edge and
        // width.
        journal.setGeometry(journal.x(), m_customers.CariGrid->y(), journal.width(), m_customers.CariGrid->height());
        m_data.HareketData->setRecordSource(kQuery);
        m_open = true;
    } else if (!ticked && m_open) {
        m_data.HareketData->setRecordSource(m_savedSource, m_savedParameters);
        journal.setGeometry(journal.x(), int(SavedGridTop), journal.width(), int(SavedGridHeight));
        m_savedSource.clear();
        m_savedParameters.clear();
        m_open = false;
    }
    m_customers.CariGrid->setVisible(!ticked);
    m_state.BusyState = common::busy::kJournalListMoving;
    // The refresh runs inside ResumeNext so that the busy state is set back to idle afterwards
    // even if it fails.
    core::ResumeNext({[this] { common::BofEof(*m_data.HareketData); }});
    m_state.BusyState = common::busy::kIdle;
}

} // namespace sales
