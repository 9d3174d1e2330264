#pragma once

#include "platform/ui/FontDialogs.h"
#include "platform/ui/ScriptedMessages.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>

namespace ui {

// Answers font dialogs from a queue instead of showing them, and records every dialog asked for. Installed into
// the font-dialog service for its lifetime (the previous handler comes back afterwards). A dialog with no answer
// queued goes to the failure handler (without one it throws ScriptError) and is then cancelled; answers left
// unused when the script ends are reported too.
class ScriptedFontDialogs : public FontDialogHandler
{
public:
    using FailureHandler = std::function<void(const QString &)>;

    explicit ScriptedFontDialogs(FailureHandler onFailure = {});
    ~ScriptedFontDialogs() override;
    ScriptedFontDialogs(const ScriptedFontDialogs &) = delete;
    ScriptedFontDialogs &operator=(const ScriptedFontDialogs &) = delete;

    // Queues the font the user picks in the next dialog; the name is taken as typed, installed or not.
    ScriptedFontDialogs &choose(const QString &name, double size, bool bold = false);
    // Queues a cancelled dialog.
    ScriptedFontDialogs &cancel();

    const QList<FontRequest> &shown() const { return m_shown; }
    qsizetype pending() const { return qsizetype(m_answers.size()); }

    std::optional<FontSpec> chooseFont(const FontRequest &request) override;

private:
    FailureHandler m_onFailure;
    FontDialogHandler *m_previous = nullptr;
    std::deque<std::optional<FontSpec>> m_answers;
    QList<FontRequest> m_shown;
};

} // namespace ui
