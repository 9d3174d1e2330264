/*
 * Turns a stored text of whatever length into exactly ten flag characters: "1x1" gives
 * "1010000000".
 */
#include "shell/InvoicePrintFlags.h"

namespace shell {

QString invoicePrintFlagsFrom(const QString &stored)
{
    QString flags(10, QLatin1Char('0'));
    for (int i = 0; i < 10 && i < stored.size(); ++i)
        flags[i] = stored[i] == u'1' ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

} // namespace shell
