/*
 * Has zint encode a text and lay it out in memory as vector rectangles, then copies their
 * horizontal extents into a result that no longer depends on the zint symbol.
 */
#include "platform/print/Code128.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace print {

std::optional<Code128Bars> encodeCode128(const QString &data)
{
    if (data.isEmpty())
        return std::nullopt;
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return std::nullopt;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()))
        >= ZINT_ERROR)
        return std::nullopt;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return std::nullopt;

    Code128Bars result;
    double left = 0;
    double right = 0;
    bool first = true;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        if (first || r->x < left)
            left = r->x;
        // Tracks the outer edges over all rectangles, in whatever order they come. Bars (10, 2)
        // and (14, 4) give left 10 and right 18, so they end up as (0, 2) and (4, 4) with modules
        // 8.
        right = first ? r->x + r->width : std::max<double>(right, r->x + r->width);
        first = false;
        result.bars.emplace_back(r->x, r->width);
    }
    if (result.bars.empty() || right <= left)
        return std::nullopt;
    // zint's unit is its X-dimension (the narrowest bar) times its scale; only proportions matter here.
    for (auto &[start, width] : result.bars)
        start -= left;
    result.modules = right - left;
    std::sort(result.bars.begin(), result.bars.end());
    return result;
}

} // namespace print
