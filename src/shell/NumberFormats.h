#pragma once

namespace shell {

class Screen;

// Gives the quantity and price columns of the main window's grids the number formats the user chose
// ("Size"\"mFormat" and "Size"\"fFormat", "#,##0" when none is stored) and keeps them in QuantityFormat and
// PriceFormat. Any stored text is taken as a format.
void ApplyNumberFormats(Screen &form);

} // namespace shell
