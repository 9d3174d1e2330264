/*
 * Reads two number formats from the settings store into the form and applies them to fixed column
 * ranges of its grids. A local table pairs each range with one of the formats, and a single loop
 * walks it.
 */
#include "shell/NumberFormats.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "shell/Screen.h"

namespace shell {

void ApplyNumberFormats(Screen &form)
{
    const QString application = io::exeName();
    const QString grouped = QStringLiteral("#,##0");
    form.QuantityFormat = io::GetSetting(application, QStringLiteral("Size"), QStringLiteral("mFormat"), grouped);
    form.PriceFormat = io::GetSetting(application, QStringLiteral("Size"), QStringLiteral("fFormat"), grouped);

    struct Columns
    {
        ui::DBGrid *grid;
        int first;
        int last;
        // Refers to the form's own string instead of copying it; both formats are read above,
        // before the loop uses them.
        const QString &format;
    };
    // The turnover and stock-level views put other data in CariGrid's columns 2 and 3; the format stays on them.
    const Columns columns[] = {
        {form.FatGrid, 2, 2, form.QuantityFormat}, {form.HareketGrid, 4, 4, form.QuantityFormat},
        {form.FatGrid, 1, 1, form.PriceFormat},    {form.HareketGrid, 5, 5, form.PriceFormat},
        {form.StokGrid, 2, 5, form.PriceFormat},   {form.CariDBGrid, 2, 4, form.PriceFormat},
        {form.CariGrid, 2, 3, form.PriceFormat},
    };
    for (const Columns &range : columns) {
        // Both ends are included: 2 to 5 on StokGrid formats four columns, and 2 to 2 on FatGrid
        // just one.
        for (int i = range.first; i <= range.last; ++i)
            range.grid->Columns(i).setNumberFormat(range.format);
    }
}

} // namespace shell
