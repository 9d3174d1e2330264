#pragma once

#include <QString>

namespace shell {

class Screen;

// Binds the product grid's price column (index 3) to the second price under "2.Fiyat" when "Gurup 2.Fiyat" is on
// and the customer group is "Fatura", otherwise to the first price under "1.Fiyat". The caption is centred by
// trailing blanks measured in the window's font; a column narrower than its caption gets none.
void bindPriceColumn(Screen &form, const QString &customerGroup);

} // namespace shell
