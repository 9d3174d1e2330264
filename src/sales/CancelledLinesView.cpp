#include "sales/CancelledLinesView.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/io/PasswordHash.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "shell/Screen.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace sales {

namespace {

const QString kSize = QStringLiteral("Size");
const QString kPasswordKey = QStringLiteral("iSif");

} // namespace

const QString CancelledLinesView::kQuery = QStringLiteral("Select * From Datam Where Durum='Iptal' Order By Tarih Desc");

CancelledLinesView::CancelledLinesView(shell::Screen &form)
    : m_form(form)
{
    // Toggled, not clicked: a change made in code is a click too, except the unticking below, which blocks it.
    connect(m_form.SilinenChk, &QCheckBox::toggled, this, [this] { SilinenChk_Click(); });
}

void CancelledLinesView::untick()
{
    const QSignalBlocker quiet(m_form.SilinenChk);
    m_form.SilinenChk->setChecked(false);
    m_form.StokChk->setEnabled(true);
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
    if (typed.isEmpty() || !io::verifyPassword(stored, typed)) {
        ui::MsgBox(QStringLiteral("Key is invalid."), ui::vbCritical, QStringLiteral("SecureKey"));
        m_form.EndAtOnce();
        return false;
    }
    // A value kept in clear (or hashed in an older form) is replaced once it has been confirmed.
    if (io::needsRehash(stored))
        io::SaveSetting(io::exeName(), kSize, kPasswordKey, io::hashPassword(typed));
    return true;
}

void CancelledLinesView::SilinenChk_Click()
{
    shell::Screen &f = m_form;
    const bool ticked = f.SilinenChk->isChecked();
    f.StokChk->setEnabled(!ticked);
    if (ticked && !m_open) {
        if (!passwordAccepted()) {
            if (!f.isUnloaded() && !f.isEndedAtOnce())
                untick();
            return;
        }
        m_savedSource = f.HareketData->RecordSource();
        m_savedParameters = f.HareketData->parameters();
        SavedGridHeight = float(f.HareketGrid->height());
        SavedGridTop = float(f.HareketGrid->y());
        f.HareketGrid->setGeometry(f.HareketGrid->x(), f.CariGrid->y(), f.HareketGrid->width(), f.CariGrid->height());
        f.HareketData->setRecordSource(kQuery);
        m_open = true;
    } else if (!ticked && m_open) {
        f.HareketData->setRecordSource(m_savedSource, m_savedParameters);
        f.HareketGrid->setGeometry(f.HareketGrid->x(), int(SavedGridTop), f.HareketGrid->width(),
                                   int(SavedGridHeight));
        m_savedSource.clear();
        m_savedParameters.clear();
        m_open = false;
    }
    f.CariGrid->setVisible(!ticked);
    f.BusyState = common::busy::kJournalListMoving;
    common::ResumeNext({[&] { common::BofEof(*f.HareketData); }});
    f.BusyState = common::busy::kIdle;
}

} // namespace sales
