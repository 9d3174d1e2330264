/*
 * Changes a window's hint flags through one helper, which leaves the window alone when its flags
 * already match, so repeated calls do not make it blink.
 */
#include "shell/WindowHints.h"

#include "shell/ProgramState.h"

#include <QWidget>

namespace shell {

namespace {

void changeHints(QWidget &window, Qt::WindowFlags on, Qt::WindowFlags off)
{
    const Qt::WindowFlags before = window.windowFlags();
    // Clearing comes last: a flag named in both sets ends up off.
    const Qt::WindowFlags after = (before | on) & ~off;
    if (after == before)
        return;
    // Read before the flags are set: setWindowFlags hides the window, and isVisible would then be
    // false.
    const bool shown = window.isVisible();
    window.setWindowFlags(after);
    if (shown)
        window.show();
}

} // namespace

void RemoveSystemMenuItems(QWidget &window)
{
    if (!program().LayoutFixed)
        return;
    changeHints(window,
                Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint);
}

void SetTopMost(QWidget &window, bool onTop)
{
    if (onTop)
        changeHints(window, Qt::WindowStaysOnTopHint, {});
    else
        changeHints(window, {}, Qt::WindowStaysOnTopHint);
}

} // namespace shell
