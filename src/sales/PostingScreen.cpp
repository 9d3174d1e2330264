/*
 * Shows the state of the OK button and the pointer around a posting. PostingWait sets the wait
 * state for its scope; restoreAfterFailure may run inside that scope, and the destructor then
 * repeats the text and pointer reset without touching whether OK is enabled.
 */
#include "sales/PostingScreen.h"

#include "common/BusyStates.h"
#include "platform/ui/MessageService.h"
#include "sales/AmountBoxes.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/areas/EntryLineArea.h"

#include <QApplication>
#include <QPushButton>

namespace sales {

namespace posting_screen {

void showFailure(const QString &reason)
{
    ui::MsgBox(kFailed + QLatin1Char('\n') + reason, ui::vbExclamation, QStringLiteral("Dikkat"));
}

void restorePointer()
{
    // Qt stacks override cursors, so nested waits need one restore each.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void restoreAfterFailure(shell::EntryLineArea &entry, shell::SharedState &state)
{
    state.BusyState = common::busy::kIdle;
    entry.Command2->setText(QStringLiteral("Tamam"));
    restorePointer();
    // The press left OK disabled; without this a retry would be impossible.
    entry.Command2->setEnabled(
        AmountBoxes::amountOf(entry.Text2.at(1)->text()) + AmountBoxes::amountOf(entry.Text2.at(2)->text()) != 0);
}

} // namespace posting_screen

PostingWait::PostingWait(shell::EntryLineArea &entry) : m_entry(entry)
{
    m_entry.Command2->setText(QStringLiteral("Bekleyin"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

PostingWait::~PostingWait()
{
    m_entry.Command2->setText(QStringLiteral("Tamam"));
    posting_screen::restorePointer();
}

} // namespace sales
