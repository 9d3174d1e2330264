#include "common/KeyCodes.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "transfer/admin/AdminPassword.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

namespace transfer {

namespace {
const QString kWrong = QString::fromUtf8(Form1::kWrongPassword);
using common::keys::kEnter;
using common::keys::kEscape;
constexpr int kWrongShownMs = 1000;
} // namespace

void Form1::Plasiyer_Click()
{
    Frame1->show();
    Frame1->raise();
    Text1->setFocus();
}

// Runs on every change, the program's own assignments included. Only a text of the password's length is hashed:
// the check costs a deliberate amount of work, too much to spend on every keystroke.
void Form1::Text1_Change()
{
    if (m_wrongPasswordShown)
        return;
    const QString typed = Text1->text().toLower();
    if (typed.size() == AdminPassword::kLength)
        switchOnMatch(typed);
}

bool Form1::switchOnMatch(const QString &typed)
{
    try {
        if (!AdminPassword::matches(typed))
            return false;
        switchMode();
    } catch (const std::exception &error) {
        // A settings store that cannot be read or written: said, and the program ends as after any switch.
        ui::MsgBox(QString::fromStdString(error.what()), ui::vbCritical, io::exeName());
        unloadNow();
    }
    return true;
}

void Form1::Text1_KeyPress(int &keyAscii)
{
    if (keyAscii != kEnter)
        return;
    keyAscii = 0;
    if (m_wrongPasswordShown)
        return;
    if (switchOnMatch(Text1->text()))
        return;
    // "Şifre Yanlış" stands unmasked and selected for one second of the program's clock, on a timer of the window,
    // so the window goes on answering meanwhile; then the frame closes and the box is emptied and masked again.
    m_wrongPasswordShown = true;
    Text1->setEchoMode(QLineEdit::Normal);
    Text1->setText(kWrong);
    Text1->setSelection(0, int(kWrong.size()));
    m_wrongPasswordTimer->start(kWrongShownMs);
}

void Form1::endWrongPassword()
{
    m_wrongPasswordTimer->stop();
    Frame1->hide();
    Text1->setEchoMode(QLineEdit::Password);
    Text1->clear();
    m_wrongPasswordShown = false;
}

void Form1::Text1_KeyDown(int keyCode)
{
    if (keyCode == kEscape && !m_wrongPasswordShown)
        Frame1->hide();
}

// The on-screen keyboard named by the settings, started on its own without a shell; one that cannot be started is
// not reported.
void Form1::Text1_DblClick()
{
    const QString program = io::GetSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("Klavye"),
                                           QStringLiteral("onboard"))
                                .trimmed();
    if (!program.isEmpty())
        QProcess::startDetached(program, {});
}

void Form1::switchMode()
{
    Plasiyer->setChecked(!Plasiyer->isChecked());
    io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QStringLiteral("Plasiyer"),
                    Plasiyer->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    unloadNow();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Text1)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (m_wrongPasswordShown)
        return true; // the one-second display takes no typing
    if (key->key() == Qt::Key_Escape) {
        Text1_KeyDown(kEscape);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        int ascii = kEnter;
        Text1_KeyPress(ascii);
        return ascii == 0;
    }
    return false;
}

} // namespace transfer
