#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace print {

// A Code 128 symbol as vector bars, encoded by zint: each bar as (start, width) in zint's units from the left
// edge, and the symbol's whole width in the same units (no quiet zones: the page around it is blank).
struct Code128Bars
{
    std::vector<std::pair<double, double>> bars;
    double modules = 0;
};

// nullopt when Code 128 cannot encode the text (an empty text, letters outside Latin-1).
std::optional<Code128Bars> encodeCode128(const QString &data);

} // namespace print
