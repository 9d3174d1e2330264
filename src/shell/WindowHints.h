#pragma once

class QWidget;

namespace shell {

// While the window layout is fixed, the window offers no maximising or minimising: its title bar keeps the system
// menu and the close button only. With the layout not fixed nothing changes. A shown window is shown again after
// its hints change (the platform hides it meanwhile).
void RemoveSystemMenuItems(QWidget &window);

// Keeps a window above the others (the keyboard and keypad windows above the main window) or lets it go back.
void SetTopMost(QWidget &window, bool onTop);

} // namespace shell
