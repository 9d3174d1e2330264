/*
 * Builds both tablet codes from the terminal number: "03" gives "Dorvika2" for journal rows,
 * "Dorvika03" for stock.
 */
#include "core/posting/JournalCodes.h"

namespace sales::codes {

namespace {
const QString kTablet = QStringLiteral("Dorvika");
}

QString journalTabletCode(const QString &terminalNo)
{
    return kTablet + QString::number(terminalNo.toInt() - 1);
}

QString stockTabletCode(const QString &terminalNo)
{
    return kTablet + terminalNo.rightJustified(2, QLatin1Char('0'));
}

} // namespace sales::codes
