#pragma once

namespace shell {

class Screen;

// Gives every grid of the main window the window font's face and size (body and headings), the journal grid four
// points less but never below one point, yielding to the event loop after each grid.
void ApplyGridFonts(Screen &form);

// Spreads the entry font the user chose ("Font"\"FontName" and "FontSize") over the window font and the window's
// controls. With no font stored the window font stays as it is and is spread all the same. Faces that are not
// installed are replaced by the nearest installed face; the amount boxes and totals keep their narrow face.
void ApplySavedFonts(Screen &form);

} // namespace shell
