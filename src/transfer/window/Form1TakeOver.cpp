#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"
#include "transfer/admin/AdminPassword.h"
#include "transfer/operations/TerminalTakeOver.h"
#include "transfer/window/Form1.h"

namespace transfer {

// A number held by a tablet whose folder is gone is given to this one behind the administrator password, as the
// mode is; not while a transfer runs. Without a terminal number read at the start it is said, and the program ends,
// as for any transfer.
void Form1::Devral_Click()
{
    if (m_running > 0)
        return;
    const QString typed = ui::InputBox(QStringLiteral("Yönetici Şifresi"), QStringLiteral("Terminal Devral"), QString(),
                                       true);
    if (typed.isEmpty())
        return;
    try {
        // As the mode switch answers: its box takes the password in any letter case, its Enter the exact text.
        const QString lower = typed.toLower();
        if (!AdminPassword::matches(lower) && (lower == typed || !AdminPassword::matches(typed))) {
            ui::MsgBox(QString::fromUtf8(kWrongPassword), ui::vbOKOnly, io::exeName());
            return;
        }
    } catch (const std::exception &error) {
        ui::MsgBox(QString::fromStdString(error.what()), ui::vbCritical, io::exeName());
        return;
    }
    if (!beginRoutine())
        return;
    const QString said = TerminalTakeOver(Paths, TerminalNo.value(), progress()).run();
    endRoutine(false);
    ui::MsgBox(said, ui::vbOKOnly, io::exeName());
}

} // namespace transfer
