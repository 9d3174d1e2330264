/*
 * Writes a moment as text after a named format or a custom pattern. A named format is first
 * swapped for its pattern, the pattern is cut into tokens, and the tokens are then written out in
 * order from the moment's date and time. Whether "m" means month or minutes is settled during the
 * cutting, so the writing step finds minutes already marked as "n". The general date skips this
 * path and goes to CStr, because its shape depends on the value and no fixed pattern can give it.
 */
#include "platform/vb/DateFormat.h"

#include "platform/vb/Conversion.h"
#include "platform/vb/DateFunctions.h"
#include "platform/vb/FormatToken.h"
#include "platform/vb/TurkishCase.h"
#include "platform/vb/TurkishLocale.h"

#include <vector>

namespace vb {

namespace {

// An empty result means "not a named format"; IsDateFormat and FormatDate both test for it.
QString namedDateFormat(const QString &name)
{
    const QString key = LCase(name.trimmed());
    if (key == u"long date")
        return QStringLiteral("dd mmmm yyyy dddd");
    if (key == u"medium date")
        return QStringLiteral("dd mmm yy");
    if (key == u"short date")
        return QStringLiteral("dd/mm/yyyy");
    if (key == u"long time")
        return QStringLiteral("hh:nn:ss");
    if (key == u"medium time")
        return QStringLiteral("hh:nn AMPM");
    if (key == u"short time")
        return QStringLiteral("hh:nn");
    return QString();
}

bool isGeneralDate(const QString &format)
{
    return LCase(format.trimmed()) == u"general date";
}

// A field when `code` is set, otherwise fixed text. A twelve-hour marker fills both: `code`
// selects the branch in render, and `literal` keeps the marker as typed, which decides between
// "am" and "AM".
struct Token
{
    QString code;    // lower-case letters of a field ("dd", "mmmm", "ampm"...), empty for a literal
    QString literal; // text of a literal
};

// The marker forms of the twelve-hour clock, longest first.
const std::vector<QString> kMarkers = {QStringLiteral("am/pm"), QStringLiteral("ampm"), QStringLiteral("a/p")};

// One pass from left to right builds the list; a second pass over the finished list settles "m",
// since that needs the fields on both sides.
std::vector<Token> tokenise(const QString &format)
{
    std::vector<Token> tokens;
    for (int i = 0; i < format.size();) {
        QString literal;
        // Literals are tried first so that letters inside them are not taken for fields. A count
        // of 0 means that no literal starts here.
        if (const int n = ReadFormatLiteral(format, i, literal)) {
            tokens.push_back({QString(), literal});
            i += n;
            continue;
        }
        bool marker = false;
        // Markers have to be tried before the field letters and separators; otherwise the "m" of
        // "ampm" would become a month and the "/" of "am/pm" a date separator.
        for (const QString &m : kMarkers) {
            if (LCase(format.mid(i, m.size())) == m) {
                tokens.push_back({m, format.mid(i, m.size())});
                i += static_cast<int>(m.size());
                marker = true;
                break;
            }
        }
        if (marker)
            continue;
        const QChar c = format[i].toLower();
        if (QStringLiteral("dmyhnswqct").contains(c)) {
            // A run of one letter in either case is one field: "DD" gives the code "dd", and
            // "ddmm" splits into "dd" and "mm".
            int n = 1;
            while (i + n < format.size() && format[i + n].toLower() == c)
                ++n;
            tokens.push_back({QString(n, c), QString()});
            i += n;
        } else if (c == u'/') {
            tokens.push_back({QString(), QString(turkish::dateSeparator)});
            ++i;
        } else if (c == u':') {
            tokens.push_back({QString(), QString(turkish::timeSeparator)});
            ++i;
        } else {
            tokens.push_back({QString(), QString(format[i])});
            ++i;
        }
    }
    // "m"/"mm" mean minutes right after an hour field or right before a second field.
    const auto field = [&](int from, int step) -> const Token * {
        // Finds the nearest field in the given direction and steps over literals, so the ":" in
        // "hh:mm" does not hide the hour. Gives null when the list ends first.
        for (int k = from; k >= 0 && k < static_cast<int>(tokens.size()); k += step) {
            if (!tokens[static_cast<size_t>(k)].code.isEmpty())
                return &tokens[static_cast<size_t>(k)];
        }
        return nullptr;
    };
    // In "dd/mm/yyyy hh:mm" the first "mm" stands between "dd" and "yyyy" and stays a month, while
    // the second follows "hh" and becomes "nn". Runs of three or more are left alone, as they are
    // month names.
    for (int k = 0; k < static_cast<int>(tokens.size()); ++k) {
        Token &t = tokens[static_cast<size_t>(k)];
        if (t.code != u"m" && t.code != u"mm")
            continue;
        const Token *before = field(k - 1, -1);
        const Token *after = field(k + 1, 1);
        if ((before && before->code.startsWith(u'h')) || (after && after->code.startsWith(u's')))
            t.code = t.code == u"m" ? QStringLiteral("n") : QStringLiteral("nn");
    }
    return tokens;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString generalDate(const QDateTime &m)
{
    return CStr(m);
}

QString render(const QDateTime &moment, const std::vector<Token> &tokens)
{
    const QDate d = moment.date();
    const QTime t = moment.time().isValid() ? moment.time() : QTime(0, 0);
    // A marker anywhere in the pattern changes the hour fields before it too, so the whole list is
    // searched before anything is written.
    bool twelveHour = false;
    for (const Token &tok : tokens)
        twelveHour = twelveHour || tok.code == u"am/pm" || tok.code == u"ampm" || tok.code == u"a/p";
    // On the twelve-hour clock 0 is written as 12, 12 stays 12 and 13 becomes 1.
    const int hour = twelveHour ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    const bool pm = t.hour() >= 12;

    QString out;
    // The nested FormatDate calls for "ddddd", "dddddd" and "t" name formats whose patterns hold
    // none of these codes, so the nesting ends after one level.
    for (const Token &tok : tokens) {
        const QString &c = tok.code;
        if (c.isEmpty())
            out += tok.literal;
        else if (c == u"d")
            out += QString::number(d.day());
        else if (c == u"dd")
            out += twoDigits(d.day());
        else if (c == u"ddd")
            out += turkish::dayAbbreviation(d.dayOfWeek());
        else if (c == u"dddd")
            out += turkish::dayName(d.dayOfWeek());
        else if (c == u"ddddd")
            out += FormatDate(moment, QStringLiteral("Short Date"));
        else if (c.startsWith(u"dddddd"))
            out += FormatDate(moment, QStringLiteral("Long Date"));
        else if (c == u"m")
            out += QString::number(d.month());
        else if (c == u"mm")
            out += twoDigits(d.month());
        else if (c == u"mmm")
            out += turkish::monthAbbreviation(d.month());
        else if (c.startsWith(u"mmmm"))
            out += turkish::monthName(d.month());
        else if (c == u"y")
            out += QString::number(d.dayOfYear());
        else if (c == u"yy")
            out += twoDigits(d.year() % 100);
        else if (c == u"yyy") // the runtime reads "yyy" as "yy" followed by "y"
            out += twoDigits(d.year() % 100) + QString::number(d.dayOfYear());
        else if (c.startsWith(u"yyyy"))
            out += QString::number(d.year()).rightJustified(4, u'0');
        else if (c == u"q")
            out += QString::number((d.month() - 1) / 3 + 1);
        else if (c == u"w")
            out += QString::number(Weekday(d));
        else if (c == u"ww") {
            // Weeks start on Sunday and 1 January is in week 1, however short that week is. In
            // 2026 that day is a Thursday (5): 3 January gives (2 + 4) / 7 + 1 = 1, and Sunday 4
            // January gives (3 + 4) / 7 + 1 = 2.
            const int jan1 = Weekday(QDate(d.year(), 1, 1));
            out += QString::number((d.dayOfYear() - 1 + jan1 - 1) / 7 + 1);
        } else if (c == u"h")
            out += QString::number(hour);
        else if (c.startsWith(u"hh"))
            out += twoDigits(hour);
        else if (c == u"n")
            out += QString::number(t.minute());
        else if (c.startsWith(u"nn"))
            out += twoDigits(t.minute());
        else if (c == u"s")
            out += QString::number(t.second());
        else if (c.startsWith(u"ss"))
            out += twoDigits(t.second());
        else if (c.startsWith(u"c"))
            out += generalDate(moment);
        else if (c.startsWith(u"t"))
            out += FormatDate(moment, QStringLiteral("Long Time"));
        else if (c == u"am/pm")
            out += tok.literal.startsWith(u'a') ? (pm ? QStringLiteral("pm") : QStringLiteral("am"))
                                                : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
        else if (c == u"a/p")
            out += tok.literal.startsWith(u'a') ? (pm ? QStringLiteral("p") : QStringLiteral("a"))
                                                : (pm ? QStringLiteral("P") : QStringLiteral("A"));
        else if (c == u"ampm")
            // The regional markers of the morning and the afternoon.
            out += pm ? QStringLiteral("ÖS") : QStringLiteral("ÖÖ");
    }
    return out;
}

} // namespace

bool IsDateFormat(const QString &format)
{
    if (isGeneralDate(format) || !namedDateFormat(format).isEmpty())
        return true;
    // One field or marker is enough. A pattern of literals and separators, such as "0.00", is no
    // date format.
    for (const Token &t : tokenise(format)) {
        if (!t.code.isEmpty())
            return true;
    }
    return false;
}

QString FormatDate(const QDateTime &moment, const QString &format)
{
    if (format.isEmpty() || isGeneralDate(format))
        return generalDate(moment);
    // A name that is not known is no error; it is read as a custom pattern.
    const QString named = namedDateFormat(format);
    return render(moment, tokenise(named.isEmpty() ? format : named));
}

} // namespace vb
