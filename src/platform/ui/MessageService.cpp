/*
 * Packs each request for a message, text or printer choice into a ShownBox and passes it to the
 * current handler, returning that handler's answer. The handler is one process-wide pointer, with
 * DialogMessages as the fallback when none is installed. Because every request takes this path,
 * replacing the handler redirects all three kinds of box.
 */
#include "platform/ui/MessageService.h"

#include "platform/io/WinPath.h"
#include "platform/ui/DialogMessages.h"

#include <QCoreApplication>
#include <QList>

namespace ui {

namespace {
MessageHandler *&installed()
{
    static MessageHandler *handler = nullptr;
    return handler;
}
} // namespace

QList<int> answersFor(int buttons)
{
    switch (buttons) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    // Covers vbOKOnly and the unassigned values 6 and 7, so the list is never empty and
    // showMessage can index it.
    default:
        return {vbOK};
    }
}

MessageHandler *MessageService::install(MessageHandler *handler)
{
    MessageHandler *previous = installed();
    installed() = handler;
    return previous;
}

MessageHandler &MessageService::current()
{
    if (MessageHandler *handler = installed())
        return *handler;
    static DialogMessages dialogs;
    return dialogs;
}

QString MessageService::defaultTitle()
{
    const QString exe = io::exeName();
    return exe.isEmpty() ? QCoreApplication::applicationName() : exe;
}

int MsgBox(const QString &prompt, int buttonsAndIcon, const QString &title)
{
    ShownBox box;
    box.kind = BoxKind::Message;
    box.prompt = prompt;
    box.title = title.isEmpty() ? MessageService::defaultTitle() : title;
    // Left packed for ShownBox to split: vbYesNo + vbQuestion + vbDefaultButton2 is 292, giving
    // buttons 4, icon 32 and default index 1.
    box.style = buttonsAndIcon;
    return MessageService::current().showMessage(box);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, bool password, int xPos)
{
    ShownBox box;
    box.kind = BoxKind::Input;
    box.prompt = prompt;
    box.title = title.isEmpty() ? MessageService::defaultTitle() : title;
    box.defaultText = defaultText;
    box.password = password;
    box.xPos = xPos;
    return MessageService::current().showInput(box);
}

QString ChoosePrinterBox(const QString &prompt, const QStringList &printers, const QString &start)
{
    ShownBox box;
    box.kind = BoxKind::Printer;
    box.prompt = prompt;
    box.title = QStringLiteral("Yazıcı Seçimi");
    box.defaultText = start;
    box.choices = printers;
    // Goes through showInput, so a handler tells it from a text box only by its kind.
    return MessageService::current().showInput(box);
}

} // namespace ui
