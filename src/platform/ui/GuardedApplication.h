#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace ui {

// The application object of both programs. Every window event (a tap, a key, a focus change, a timer, a reader's
// data) is dispatched through notify(); an error that escapes the handler it reached is caught there and shown in
// one box (title "Dikkat") naming its cause as the layer that raised it worded it. The program goes on: the window
// stays usable, and what the handler had committed before it failed stays committed. An error is shown once, by
// the innermost dispatch it escaped from; the dispatches around it carry on as if the handler had returned.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs `handler` as a dispatched event would be run: an error it raises is shown and swallowed. For callers that
    // reach a handler without an event (a menu item triggered in code by a script). Returns false when it failed.
    static bool runHandler(const std::function<void()> &handler);

    // The box's text for an error: the first line says that something went wrong, the second gives the cause.
    static QString failureText(const std::exception_ptr &error);
};

} // namespace ui
