#include "platform/ui/GuardedApplication.h"

#include "platform/db/base/SqlError.h"
#include "platform/ui/MessageService.h"

#include <QDebug>

namespace ui {

namespace {

const QString kTitle = QStringLiteral("Dikkat");

// Set while the box of one failure is shown: a failure inside the box's own event loop is logged, so that a
// handler failing over and over (a repaint) cannot pile boxes up.
bool &reporting()
{
    static bool shown = false;
    return shown;
}

void report(const std::exception_ptr &error)
{
    const QString text = GuardedApplication::failureText(error);
    if (reporting()) {
        qWarning().noquote() << text;
        return;
    }
    reporting() = true;
    try {
        MsgBox(text, vbExclamation, kTitle);
    } catch (...) {
        qWarning().noquote() << text;
    }
    reporting() = false;
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report(std::current_exception());
        return true;
    }
}

bool GuardedApplication::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        report(std::current_exception());
        return false;
    }
}

QString GuardedApplication::failureText(const std::exception_ptr &error)
{
    QString cause;
    try {
        std::rethrow_exception(error);
    } catch (const db::SqlError &failure) {
        // The statement's text says nothing to the user; the message names the file.
        cause = failure.message();
    } catch (const std::exception &failure) {
        cause = QString::fromUtf8(failure.what());
    } catch (...) {
        cause = QStringLiteral("Bilinmeyen hata");
    }
    return QStringLiteral("Bir Hata Oluştu..!\n") + cause;
}

} // namespace ui
