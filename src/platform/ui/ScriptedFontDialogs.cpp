/*
 * Plays back queued font dialog answers in the order they were added, one for each request. The
 * constructor installs this object as the service's handler and keeps the one it displaced; the
 * destructor puts that one back, so nested scripts must end in the reverse order of their start. A
 * request is recorded before its answer is looked up, so an unscripted one is in the record too.
 */
#include "platform/ui/ScriptedFontDialogs.h"

namespace ui {

ScriptedFontDialogs::ScriptedFontDialogs(FailureHandler onFailure)
    : m_onFailure(std::move(onFailure)), m_previous(FontDialogService::install(this))
{
}

ScriptedFontDialogs::~ScriptedFontDialogs()
{
    FontDialogService::install(m_previous);
    if (!m_answers.empty() && m_onFailure)
        m_onFailure(QStringLiteral("%1 scripted font dialog answer(s) were never asked for").arg(m_answers.size()));
}

ScriptedFontDialogs &ScriptedFontDialogs::choose(const QString &name, double size, bool bold)
{
    m_answers.emplace_back(FontSpec{name, size, bold});
    return *this;
}

ScriptedFontDialogs &ScriptedFontDialogs::cancel()
{
    // An empty optional stands for a cancelled dialog, the same value chooseFont returns after
    // reporting an unscripted one.
    m_answers.emplace_back(std::nullopt);
    return *this;
}

std::optional<FontSpec> ScriptedFontDialogs::chooseFont(const FontRequest &request)
{
    m_shown << request;
    if (m_answers.empty()) {
        const QString message = QStringLiteral("Unscripted font dialog (starting on \"%1\")").arg(request.preset.name);
        if (!m_onFailure)
            throw ScriptError(message.toStdString());
        m_onFailure(message);
        return std::nullopt;
    }
    const std::optional<FontSpec> answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace ui
