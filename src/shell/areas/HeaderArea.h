#pragma once

#include <vector>

namespace shell {

class Label;

// The header row: the entry line's captions, the balance or total, and the payment type beside them.
struct HeaderArea
{
    // Header labels: 0 mode, 1 search mode, 2 price level, 3 unit, 4 amount, 5 collection, 6 discount, 7 balance.
    std::vector<Label *> Label1;
    Label *Label5 = nullptr; // balance or total display
    Label *Label3 = nullptr; // payment type of a collection: "Nakit", "Kredi Kartı", "Çek", "Senet"
};

} // namespace shell
