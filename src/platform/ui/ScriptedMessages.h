#pragma once

#include "platform/ui/MessageService.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <stdexcept>
#include <variant>

namespace ui {

// A box that the script did not expect: none was queued, or the queued answer does not fit the box.
class ScriptError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// Answers boxes from a queue instead of showing them, and keeps a record of every box asked for. Installed into the
// message service for its lifetime (the previous handler comes back afterwards), so code under test calls MsgBox
// and InputBox as usual and never blocks.
//
// A box with no fitting answer queued is a failure of the test: it goes to the failure handler given to the
// constructor (for example one that calls ADD_FAILURE), and the box is then answered as cautiously as it allows
// (Cancel, No, Abort, or OK; "" for an input box). Without a failure handler it throws ScriptError. Answers left
// unused when the script ends are reported to the failure handler too.
class ScriptedMessages : public MessageHandler
{
public:
    using FailureHandler = std::function<void(const QString &)>;

    explicit ScriptedMessages(FailureHandler onFailure = {});
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    // Queues the button for the next message box. For an input box, vbOK enters its default text and vbCancel
    // cancels.
    ScriptedMessages &answer(int button);
    // Queues the text typed into the next input box.
    ScriptedMessages &answerText(const QString &text);

    const QList<ShownBox> &shown() const { return m_shown; }
    QStringList prompts() const;
    qsizetype pending() const { return qsizetype(m_answers.size()); }
    void clearShown() { m_shown.clear(); }

    int showMessage(const ShownBox &box) override;
    QString showInput(const ShownBox &box) override;

private:
    void fail(const QString &message);

    FailureHandler m_onFailure;
    MessageHandler *m_previous = nullptr;
    std::deque<std::variant<int, QString>> m_answers;
    QList<ShownBox> m_shown;
};

} // namespace ui
