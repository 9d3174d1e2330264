#pragma once

#include "platform/ui/DBGridColumn.h"

#include <QString>

#include <optional>

namespace shell {

// The state the sales program's windows and modules share for the whole run: the data folder and the routing of
// keyboard and keypad input between the main window and the two input windows. Plain fields: whoever sets a value
// owns its meaning, as described beside it.
struct ProgramState
{
    // Data folder prefix in Windows form: "C:\TabletData\" or, in network mode, "\\host\KontaroData\<firm>" (no
    // separator after the firm: the central files carry the firm as a name prefix). Every database path is
    // DataPath + file name; io::toLocalPath translates it where the file system is touched.
    QString DataPath;
    // The window layout is fixed: move and resize keys, column sizing, format cycling and the settings popup refuse.
    bool LayoutFixed = false;
    // Which entry box the keyboard or keypad serves; its values: common/InputTargets.h.
    float InputTarget = 0;
    bool KeypadOpen = false;
    bool KeyboardOpen = false;
    // 999 right after the keyboard window closed; the handler that acts on it stores 0.
    float KeyboardClosedMark = 0;
    // The column every loop over grid columns works through.
    std::optional<ui::DBGridColumn> GridColumn;
};

// The one instance of the run.
ProgramState &program();

} // namespace shell
