#pragma once

#include <QString>

class QWidget;

namespace ui {
class DBGrid;
}

namespace shell {

class Screen;
struct ListViewsArea;
struct SharedState;

// Column layouts of the main window's grids, one file per grid and view of the main list:
// DataPath + grid name + view suffix + ".dat". A line per column from column 0: the width in twips ("." decimal
// point, no decimals when whole) and the visibility (#TRUE# or #FALSE#), comma-separated, CR LF line ends.
//
// The files may sit on a shared folder, so reading takes nothing on trust: a line sets its column only when it
// holds a width from 0 to ten grid widths and a visibility; any other line leaves its column as it is, LF line ends
// are accepted and lines past the last column are ignored.

// "C" while the turnover view is ticked, else "S" while the stock-level view is, else "".
QString GridLayoutSuffix(const ListViewsArea &views);
// The layout file of a grid for the current view, as a data-folder path (Windows form).
QString GridLayoutFile(const ListViewsArea &views, const ui::DBGrid &grid);

// Applies the grid's layout file for the current view. Without a file it builds the default layout (each column as
// wide as its heading with two blanks before and one after, column 1 taking the rest of the grid) and saves it. A
// file that cannot be read leaves the grid as it is; a default that cannot be saved is applied all the same.
void LoadGridLayout(Screen &form, ui::DBGrid &grid);

// Writes the grid's layout file for the current view (through a temporary name, so a failed write leaves the old
// file) and shows the first column again. `column`, the column just resized, is not needed. Throws
// io::FileWriteError when the file cannot be written.
void SaveGridLayout(const ListViewsArea &views, ui::DBGrid &grid, int column);

// Headings are shown trimmed; those of left- and right-aligned columns centred.
void CentreHeadings(ui::DBGrid &grid);

// Twips a heading text takes in the window's font given the heading font's face and boldness: the measure of the
// default widths, as of the blanks that centre a caption elsewhere on the window. `window` is the main window,
// whose font is taken in the size of the shared state's window font.
double HeadingTextWidth(const QWidget &window, const SharedState &state, const ui::DBGrid &grid, const QString &text);
double HeadingTextWidth(const Screen &form, const ui::DBGrid &grid, const QString &text);

// The width a column gets when a fit leaves it no room: its heading's, and never less than one pixel.
double HeadingWidth(const QWidget &window, const SharedState &state, ui::DBGrid &grid, int column);
double HeadingWidth(const Screen &form, ui::DBGrid &grid, int column);

} // namespace shell
