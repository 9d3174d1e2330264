#pragma once

#include "platform/ui/FontDialogs.h"
#include "platform/ui/MessageService.h"

#include <QString>

#include <deque>
#include <optional>
#include <utility>

class ScenarioOutput;

// Answers the program's message and input boxes from the script's `answer` lines, and logs every box as it opens:
// "message: <title> | <text> | <buttons> -> <answer>". A box that comes with no answer queued takes its default
// button and is logged "unanswered". A queued answer that does not fit the box that comes is a failure of the step
// that showed the box; the box then takes its default button.
//
// Font dialogs take their answers from the same queue and are logged "font: <preset face> <size> -> <answer>":
// "Tamam" keeps the preset font, "Tamam" with a text "<face> <size>" picks that font, "İptal" cancels; a font
// dialog with no answer queued is cancelled and logged "unanswered".
//
// Installed into the message and font-dialog services for its lifetime.
class MessageLog : public ui::MessageHandler, public ui::FontDialogHandler
{
public:
    explicit MessageLog(ScenarioOutput &output);
    ~MessageLog() override;
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    // Queues "Evet", "Hayır", "Tamam", "İptal", ... (throws ScenarioError for a word that is no button); a text
    // goes with "Tamam" only, into an input box.
    void queue(int line, const QString &button, const std::optional<QString> &text);
    // The first answer still waiting: its line and why it is wrong.
    std::optional<std::pair<int, QString>> unused() const;
    void clearQueue() { m_answers.clear(); }
    // The first failure since the last call, if any.
    std::optional<QString> takeFailure();

    int showMessage(const ui::ShownBox &box) override;
    QString showInput(const ui::ShownBox &box) override;
    std::optional<ui::FontSpec> chooseFont(const ui::FontRequest &request) override;

    static QString buttonName(int answer);

private:
    struct Answer
    {
        int line;
        int button;
        std::optional<QString> text;
    };

    void log(const ui::ShownBox &box, const QList<int> &buttons, const QString &answer);
    void fail(const QString &why);

    ScenarioOutput &m_output;
    ui::MessageHandler *m_previous;
    ui::FontDialogHandler *m_previousFonts;
    std::deque<Answer> m_answers;
    std::optional<QString> m_failure;
};
