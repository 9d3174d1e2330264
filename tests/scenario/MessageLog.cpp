/*
 * Stands in for the user whenever the program opens a message box, input box or font dialog.
 * Script answers wait in one queue shared by the three kinds, and each dialog takes the front
 * answer, so their order must match the order in which the dialogs open. An answer that does not
 * fit is used up all the same, and the failure is kept until takeFailure collects it, since the
 * program is still in the middle of its own call. Each dialog is logged with the answer it got.
 */
#include "MessageLog.h"

#include "ScenarioError.h"
#include "ScenarioOutput.h"

#include <utility>

namespace {

// The buttons a script can name. A button added here also needs a word in buttonName, or a script
// would have to write its number.
const int kButtons[] = {ui::vbOK, ui::vbCancel, ui::vbAbort, ui::vbRetry, ui::vbIgnore, ui::vbYes, ui::vbNo};

QString quoted(const QString &text)
{
    return u'"' + ScenarioOutput::oneLine(text) + u'"';
}

} // namespace

// install returns the handler that was active before, which is kept so that the destructor can put
// it back.
MessageLog::MessageLog(ScenarioOutput &output)
    : m_output(output), m_previous(ui::MessageService::install(this)),
      m_previousFonts(ui::FontDialogService::install(this))
{
}

MessageLog::~MessageLog()
{
    // Restored in the reverse order of installing.
    ui::FontDialogService::install(m_previousFonts);
    ui::MessageService::install(m_previous);
}

QString MessageLog::buttonName(int answer)
{
    switch (answer) {
    case ui::vbOK:
        return QStringLiteral("Tamam");
    case ui::vbCancel:
        return QStringLiteral("İptal");
    case ui::vbAbort:
        return QStringLiteral("Durdur");
    case ui::vbRetry:
        return QStringLiteral("Yeniden Dene");
    case ui::vbIgnore:
        return QStringLiteral("Yoksay");
    case ui::vbYes:
        return QStringLiteral("Evet");
    case ui::vbNo:
        return QStringLiteral("Hayır");
    default:
        return QString::number(answer);
    }
}

// The word is looked up by comparing it with buttonName of each candidate, so scripts and log
// share one vocabulary. The line number is stored for later error texts.
void MessageLog::queue(int line, const QString &button, const std::optional<QString> &text)
{
    for (const int candidate : kButtons) {
        if (buttonName(candidate).compare(button, Qt::CaseInsensitive) != 0)
            continue;
        // Only OK can carry a text, as the other buttons have no use for one.
        if (text && candidate != ui::vbOK)
            throw ScenarioError(QStringLiteral("only \"Tamam\" takes a text"));
        m_answers.push_back({line, candidate, text});
        return;
    }
    throw ScenarioError(QStringLiteral("\"%1\" is no button of a message box").arg(button));
}

// Looks at the front answer without removing it; the caller decides whether to clear the queue.
std::optional<std::pair<int, QString>> MessageLog::unused() const
{
    if (m_answers.empty())
        return std::nullopt;
    const Answer &first = m_answers.front();
    return std::pair(
        first.line,
        QStringLiteral("the answer %1 of line %2 was not asked for").arg(buttonName(first.button)).arg(first.line));
}

std::optional<QString> MessageLog::takeFailure()
{
    // Handing the failure out also clears it, so it is reported once.
    return std::exchange(m_failure, std::nullopt);
}

void MessageLog::fail(const QString &why)
{
    // The first failure is kept, because one misfit shifts the following answers and can cause
    // more.
    if (!m_failure)
        m_failure = why;
}

void MessageLog::log(const ui::ShownBox &box, const QList<int> &buttons, const QString &answer)
{
    QStringList names;
    for (const int button : buttons)
        names << buttonName(button);
    m_output.message(
        QStringLiteral("message: %1 | %2 | %3 -> %4")
            .arg(ScenarioOutput::oneLine(box.title), ScenarioOutput::oneLine(box.prompt), names.join(u'/'), answer));
}

int MessageLog::showMessage(const ui::ShownBox &box)
{
    const QList<int> buttons = ui::answersFor(box.buttons());
    // An index outside the list falls back to the first button. The list must not be empty, since
    // first() is evaluated even when the index is good.
    const int fallback = buttons.value(box.defaultButton(), buttons.first());
    if (m_answers.empty()) {
        log(box, buttons, QStringLiteral("unanswered"));
        return fallback;
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    // A text marks an answer meant for an input box or font dialog, so it does not fit here even
    // when the button does.
    if (!buttons.contains(next.button) || next.text) {
        fail(QStringLiteral("the answer %1 of line %2 does not fit the message box \"%3\"")
                 .arg(buttonName(next.button))
                 .arg(next.line)
                 .arg(ScenarioOutput::oneLine(box.prompt)));
        log(box, buttons, QStringLiteral("unanswered"));
        return fallback;
    }
    log(box, buttons, buttonName(next.button));
    return next.button;
}

QString MessageLog::showInput(const ui::ShownBox &box)
{
    const QList<int> buttons = {ui::vbOK, ui::vbCancel};
    if (m_answers.empty()) {
        log(box, buttons, QStringLiteral("unanswered"));
        // An input box left unanswered acts as if its preset text had been accepted.
        return box.defaultText;
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    if (!buttons.contains(next.button)) {
        fail(QStringLiteral("the answer %1 of line %2 does not fit the input box \"%3\"")
                 .arg(buttonName(next.button))
                 .arg(next.line)
                 .arg(ScenarioOutput::oneLine(box.prompt)));
        log(box, buttons, QStringLiteral("unanswered"));
        return box.defaultText;
    }
    if (next.button == ui::vbCancel) {
        log(box, buttons, buttonName(ui::vbCancel));
        // Cancelling returns a null string, whatever text was preset.
        return {};
    }
    // "Tamam" without a text accepts the preset text.
    const QString entered = next.text.value_or(box.defaultText);
    // A password is logged as one asterisk per character, so "abcd" shows as "****", while the
    // program receives the real text.
    log(box, buttons, buttonName(ui::vbOK) + u' ' + quoted(box.password ? QString(entered.size(), u'*') : entered));
    return entered;
}

std::optional<ui::FontSpec> MessageLog::chooseFont(const ui::FontRequest &request)
{
    const auto logFont = [this, &request](const QString &answer) {
        m_output.message(
            QStringLiteral("font: %1 %2 -> %3").arg(request.preset.name).arg(request.preset.size).arg(answer));
    };
    if (m_answers.empty()) {
        logFont(QStringLiteral("unanswered"));
        return std::nullopt;
    }
    const Answer next = m_answers.front();
    m_answers.pop_front();
    // A text can only come with OK, so cancelling needs no check for one.
    if (next.button == ui::vbCancel) {
        logFont(buttonName(ui::vbCancel));
        return std::nullopt;
    }
    if (next.button != ui::vbOK) {
        fail(QStringLiteral("the answer %1 of line %2 does not fit the font dialog")
                 .arg(buttonName(next.button))
                 .arg(next.line));
        logFont(QStringLiteral("unanswered"));
        return std::nullopt;
    }
    ui::FontSpec chosen = request.preset;
    if (next.text) {
        // Splitting at the last blank lets the face contain blanks: "Times New Roman 12" gives
        // "Times New Roman" and 12. A blank at position 0 would leave no face and is refused.
        const qsizetype blank = next.text->lastIndexOf(u' ');
        bool number = false;
        const double size = blank > 0 ? next.text->mid(blank + 1).toDouble(&number) : 0;
        if (!number || size <= 0) {
            fail(QStringLiteral("the answer of line %1 names no font as \"<face> <size>\"").arg(next.line));
            logFont(QStringLiteral("unanswered"));
            return std::nullopt;
        }
        // The face and size come from the answer; the last member is set to false instead of being
        // copied from the preset.
        chosen = {next.text->left(blank), size, false};
    }
    logFont(buttonName(ui::vbOK) + u' ' + quoted(QStringLiteral("%1 %2").arg(chosen.name).arg(chosen.size)));
    return chosen;
}
