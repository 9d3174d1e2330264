/*
 * Chooses the data field of one grid column, then pads the caption that goes with it towards the
 * middle, measuring in twips because the column's width is compared in twips.
 */
#include "shell/PriceColumn.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/FontDialogs.h"
#include "platform/ui/Twips.h"
#include "shell/Screen.h"

#include <QAction>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace shell {

namespace {
// Must stay the position of "Fiyat" in the column list StokGrid is built with.
constexpr int kPriceColumn = 3;
}

void bindPriceColumn(Screen &form, const QString &customerGroup)
{
    ui::DBGridColumn column = form.StokGrid->Columns(kPriceColumn);
    const bool second = form.Fiyat2->isChecked() && customerGroup == u"Fatura";
    column.setDataField(second ? QStringLiteral("Fiyat2") : QStringLiteral("Fiyat"));
    // The caption with blanks after it for half the width it leaves free: set once, as it ends up.
    const QString caption = second ? QStringLiteral("2.Fiyat") : QStringLiteral("1.Fiyat");
    const QFontMetrics metrics(ui::fontOf(form.WindowFont, form.font()));
    const double space = ui::toTwips(double(metrics.horizontalAdvance(QLatin1Char(' '))));
    const double free = column.Width() - ui::toTwips(double(metrics.horizontalAdvance(caption)));
    // With 1200 twips free and a blank 60 wide this gives 1200 / 2 / 60 = 10 blanks; the test
    // keeps a blank of no width from dividing by zero.
    const int blanks = space > 0 ? int(std::floor(free / 2 / space)) : 0;
    column.setCaption(caption + QString(std::max(blanks, 0), QLatin1Char(' ')));
}

} // namespace shell
