/*
 * Looks up Turkish month and day names in fixed tables, and finds a month's number from its name.
 * The four name functions share pick(), which turns a number counted from 1 into a table index;
 * monthFromName goes through the same functions in reverse.
 */
#include "platform/vb/TurkishLocale.h"

#include "platform/vb/TurkishCase.h"

#include <array>

namespace vb::turkish {

namespace {
const std::array<const char16_t *, 12> kMonths = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan", u"Mayıs", u"Haziran",
                                                  u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",  u"Kasım", u"Aralık"};
const std::array<const char16_t *, 12> kMonthsShort = {u"Oca", u"Şub", u"Mar", u"Nis", u"May", u"Haz",
                                                       u"Tem", u"Ağu", u"Eyl", u"Eki", u"Kas", u"Ara"};
const std::array<const char16_t *, 7> kDays = {u"Pazartesi", u"Salı",      u"Çarşamba", u"Perşembe",
                                               u"Cuma",      u"Cumartesi", u"Pazar"};
const std::array<const char16_t *, 7> kDaysShort = {u"Pzt", u"Sal", u"Çar", u"Per", u"Cum", u"Cmt", u"Paz"};

// N comes from the table's type, so the range check fits months and days alike; a number outside
// 1..N gives a null QString.
template <size_t N>
QString pick(const std::array<const char16_t *, N> &names, int oneBased)
{
    if (oneBased < 1 || oneBased > static_cast<int>(N))
        return QString();
    return QString::fromUtf16(names[static_cast<size_t>(oneBased - 1)]);
}
} // namespace

QString monthName(int month)
{
    return pick(kMonths, month);
}
QString monthAbbreviation(int month)
{
    return pick(kMonthsShort, month);
}
QString dayName(int dayOfWeek)
{
    return pick(kDays, dayOfWeek);
}
QString dayAbbreviation(int dayOfWeek)
{
    return pick(kDaysShort, dayOfWeek);
}

int monthFromName(const QString &name)
{
    // LCase folds both sides by the Turkish rules: "KASIM" becomes "kasım" and gives 11, where the
    // default mapping would produce "kasim" and miss.
    const QString wanted = LCase(name.trimmed());
    if (wanted.isEmpty())
        return 0;
    for (int m = 1; m <= 12; ++m) {
        if (wanted == LCase(monthName(m)) || wanted == LCase(monthAbbreviation(m)))
            return m;
    }
    return 0;
}

} // namespace vb::turkish
