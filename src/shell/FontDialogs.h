#pragma once

#include "shell/OptionSettings.h"

#include <QObject>

namespace shell {

class Screen;

// The two font dialogs of the main window. The settings popup's "Font Dialog" chooses the screen font, which the
// grids take; a double click on the window's bare background, only while the layout is fixed, chooses the entry
// font, which the boxes, labels, buttons and lists take. A choice is stored at once and then applied; a cancelled
// dialog stores and applies nothing. A failure ends a dialog quietly: what was stored before it stays stored.
class FontDialogs : public QObject
{
public:
    explicit FontDialogs(Screen &form);

    // The screen-font dialog.
    void FontDialog_Click();
    // The entry-font dialog.
    void Form_DblClick();

private:
    Screen &m_form;
    const OptionSettings m_settings;
};

} // namespace shell
