#pragma once

namespace shell {

class Form1;

// Gives every grid of the main window the window's font (body and headings), the journal grid four points less,
// yielding to the event loop after each grid.
void ApplyGridFonts(Form1 &form);

// Spreads the entry font the user chose ("Font"\"FontName" and "FontSize") over the window and its controls. With
// no font stored the window keeps the fonts it has.
void ApplySavedFonts(Form1 &form);

} // namespace shell
