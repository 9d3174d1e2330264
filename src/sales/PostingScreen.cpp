#include "sales/PostingScreen.h"

#include "common/BusyStates.h"
#include "platform/ui/MessageService.h"
#include "sales/AmountBoxes.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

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
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void restoreAfterFailure(shell::Screen &form)
{
    form.BusyState = common::busy::kIdle;
    form.Command2->setText(QStringLiteral("Tamam"));
    restorePointer();
    form.Command2->setEnabled(AmountBoxes::amountOf(form.Text2.at(1)->text())
                                  + AmountBoxes::amountOf(form.Text2.at(2)->text())
                              != 0);
}

} // namespace posting_screen

PostingWait::PostingWait(shell::Screen &form)
    : m_form(form)
{
    m_form.Command2->setText(QStringLiteral("Bekleyin"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

PostingWait::~PostingWait()
{
    m_form.Command2->setText(QStringLiteral("Tamam"));
    posting_screen::restorePointer();
}

} // namespace sales
