/*
 * Plays back one queue of answers, buttons and typed texts mixed, to message boxes and input boxes
 * in the order they are asked for. Both kinds of box are recorded first and then matched against
 * the front of the queue; an answer leaves the queue only when it fits. The constructor and
 * destructor swap the message service's handler, so nested scripts must end in the reverse order
 * of their start.
 */
#include "platform/ui/ScriptedMessages.h"

namespace ui {

namespace {

// Tries Cancel, No and Abort in that order, so a box that allows both Cancel and No gets Cancel. A
// box with none of them gets its first answer, which needs answersFor to return at least one.
int cautiousAnswer(int buttons)
{
    const QList<int> answers = answersFor(buttons);
    for (const int careful : {vbCancel, vbNo, vbAbort}) {
        if (answers.contains(careful))
            return careful;
    }
    return answers.first();
}

} // namespace

ScriptedMessages::ScriptedMessages(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(MessageService::install(this))
{
}

ScriptedMessages::~ScriptedMessages()
{
    MessageService::install(m_previous);
    // Without a handler leftovers pass in silence: an exception leaving a destructor would end the
    // program.
    if (!m_answers.empty() && m_onFailure)
        m_onFailure(QStringLiteral("%1 scripted answer(s) were never asked for").arg(m_answers.size()));
}

ScriptedMessages &ScriptedMessages::answer(int button)
{
    m_answers.emplace_back(button);
    return *this;
}

ScriptedMessages &ScriptedMessages::answerText(const QString &text)
{
    m_answers.emplace_back(text);
    return *this;
}

QStringList ScriptedMessages::prompts() const
{
    QStringList result;
    for (const ShownBox &box : m_shown)
        result << box.prompt;
    return result;
}

void ScriptedMessages::fail(const QString &message)
{
    if (!m_onFailure)
        throw ScriptError(message.toStdString());
    m_onFailure(message);
}

int ScriptedMessages::showMessage(const ShownBox &box)
{
    m_shown << box;
    const QList<int> allowed = answersFor(box.buttons());
    if (m_answers.empty()) {
        fail(QStringLiteral("Unscripted message box: \"%1\"").arg(box.prompt));
        return cautiousAnswer(box.buttons());
    }
    const auto next = m_answers.front();
    // The type is tested before std::get, which would throw on a queued text. A misfit stays at
    // the front, so it meets the next box as well and still counts as pending.
    if (!std::holds_alternative<int>(next) || !allowed.contains(std::get<int>(next))) {
        fail(QStringLiteral("The scripted answer does not fit the message box \"%1\"").arg(box.prompt));
        return cautiousAnswer(box.buttons());
    }
    m_answers.pop_front();
    return std::get<int>(next);
}

QString ScriptedMessages::showInput(const ShownBox &box)
{
    m_shown << box;
    if (m_answers.empty()) {
        fail(QStringLiteral("Unscripted input box: \"%1\"").arg(box.prompt));
        return {};
    }
    const auto next = m_answers.front();
    if (const QString *text = std::get_if<QString>(&next)) {
        m_answers.pop_front();
        return *text;
    }
    const int button = std::get<int>(next);
    // An input box knows only these two buttons; a queued vbNo, for example, is reported and stays
    // in the queue.
    if (button != vbOK && button != vbCancel) {
        fail(QStringLiteral("The scripted answer does not fit the input box \"%1\"").arg(box.prompt));
        return {};
    }
    m_answers.pop_front();
    return button == vbOK ? box.defaultText : QString();
}

} // namespace ui
