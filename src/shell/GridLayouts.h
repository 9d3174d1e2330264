#pragma once

namespace ui {
class DBGrid;
}

namespace shell {

class Form1;

// Applies the grid's column layout for the current view.
void LoadGridLayout(Form1 &form, ui::DBGrid &grid);

} // namespace shell
