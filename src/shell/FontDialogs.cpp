/*
 * Runs the two font dialogs and applies what the user picks. The constructor ties one to a menu
 * action and the other to a double click on the window. Both follow the same path: ask, stop on
 * cancel, store name and size, then apply.
 */
#include "shell/FontDialogs.h"

#include "platform/ui/FontDialogs.h"
#include "platform/vb/Conversion.h"
#include "shell/GridFonts.h"
#include "shell/ProgramState.h"
#include "shell/Screen.h"

#include <QAction>

#include <exception>
#include <optional>

namespace shell {

namespace {

// Both sections use the same two key names, so the section alone keeps the two fonts apart.
const QString kScreenSection = QStringLiteral("EkrFont");
const QString kEntrySection = QStringLiteral("Font");
const QString kName = QStringLiteral("FontName");
const QString kSize = QStringLiteral("FontSize");

} // namespace

FontDialogs::FontDialogs(Screen &form) : m_form(form)
{
    connect(m_form.FontDialog, &QAction::triggered, this, [this] { FontDialog_Click(); });
    connect(&m_form, &Screen::DblClick, this, [this] { Form_DblClick(); });
}

void FontDialogs::FontDialog_Click()
{
    try {
        ui::FontRequest request;
        request.flags = ui::cdlCFPrinterFonts;
        // The dialog starts on the stored screen font; with none stored, on the window font.
        request.preset = m_form.WindowFont;
        if (const QString stored = m_settings.text(kScreenSection, kName); !stored.isEmpty()) {
            request.preset.name = stored;
            // A stored name without a stored size starts the dialog at size 0, not at the window
            // font's size.
            request.preset.size = m_settings.number(kScreenSection, kSize, {}).value_or(0);
        }
        const std::optional<ui::FontSpec> chosen = ui::ShowFont(request);
        if (!chosen)
            return;
        m_settings.saveText(kScreenSection, kName, chosen->name);
        m_settings.saveText(kScreenSection, kSize, vb::CStr(QVariant(float(chosen->size))));
        m_form.WindowFont.name = ui::installedFace(chosen->name);
        if (chosen->size > 0)
            m_form.WindowFont.size = chosen->size;
        ApplyGridFonts(m_form);
    } catch (const std::exception &) {
    }
}

void FontDialogs::Form_DblClick()
{
    if (!program().LayoutFixed)
        return;
    try {
        // This dialog starts on the window font even when an entry font is already stored.
        const std::optional<ui::FontSpec> chosen = ui::ShowFont({m_form.WindowFont, ui::cdlCFBoth});
        if (!chosen)
            return;
        m_settings.saveText(kEntrySection, kName, chosen->name);
        m_settings.saveText(kEntrySection, kSize, vb::CStr(QVariant(float(chosen->size))));
        // The choice is not passed along, so it has to be stored before this call.
        ApplySavedFonts(m_form);
    } catch (const std::exception &) {
    }
}

} // namespace shell
