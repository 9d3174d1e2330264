#include "shell/GridLayouts.h"

namespace shell {

void LoadGridLayout(Form1 &, ui::DBGrid &)
{
    // No column layout is kept yet, so every grid keeps the layout of the window's design.
}

} // namespace shell
