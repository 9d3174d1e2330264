/*
 * Takes the terminal number from an executable's name as two-character text and builds the short
 * form and the window caption from such numbers.
 */
#include "shell/TerminalNumber.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"

namespace shell {

QString TerminalNumber::fromExeName(const QString &exeName)
{
    const QString last = exeName.right(1);
    const QString number = vb::Format(last, QStringLiteral("00"));
    return number == QLatin1String("00") ? QStringLiteral("01") : number;
}

QString TerminalNumber::published(const QString &terminalNo)
{
    // Val reads "03" as the number 3 and CStr writes it back without padding.
    return vb::CStr(vb::Val(terminalNo));
}

QString TerminalNumber::caption(const QString &published, const QDate &today)
{
    return QStringLiteral(" Velmaris  ") + published + QStringLiteral(".Tablet Programı        Tarih > ")
           + vb::Format(QDateTime(today, QTime(0, 0)), QStringLiteral("dd mmmm yyyy dddd"));
}

} // namespace shell
