#include "platform/db/jet/JetFunctions.h"

#include "platform/db/base/FieldValue.h"
#include "platform/db/jet/EngineText.h"
#include "platform/db/jet/JetLikePattern.h"
#include "platform/db/jet/TurkishText.h"
#include "platform/io/Clock.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Math.h"
#include "platform/vb/TurkishCase.h"

#include <QByteArray>
#include <QDateTime>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

namespace db {

namespace {

const QString kStoredDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

QString textOf(sqlite3_value *v)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(v)) : QString();
}

// A stored date is text of exactly the form yyyy-MM-dd HH:mm:ss.
bool looksLikeStoredDate(const QString &text)
{
    if (text.size() != 19)
        return false;
    static const char shape[] = "9999-99-99 99:99:99";
    for (int i = 0; i < 19; ++i) {
        const QChar c = text.at(i);
        if (shape[i] == '9' ? !c.isDigit() : c != QLatin1Char(shape[i]))
            return false;
    }
    return true;
}

QVariant variantOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default: {
        const QString text = textOf(v);
        if (looksLikeStoredDate(text)) {
            const QDateTime moment = QDateTime::fromString(text, kStoredDateFormat);
            if (moment.isValid())
                return moment;
        }
        return text;
    }
    }
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    EngineText(text).result(ctx);
}

void resultDate(sqlite3_context *ctx, const QDateTime &moment)
{
    resultText(ctx, moment.toString(kStoredDateFormat));
}

// The text form & and the string functions give to a value: numbers as the runtime writes them.
QString displayText(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return vb::CStr(sqlite3_value_double(v));
    return textOf(v);
}

QDateTime dateOf(sqlite3_value *v)
{
    const QVariant value = variantOf(v);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    // Most dates come straight from a date column, in the stored form.
    const QVariant stored = fromStorage(value, FieldType::DateTime);
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    return vb::CDate(value);
}

// Runs a function body; a conversion failure becomes the SQL error of the statement, never a crash.
template <typename Body>
void guarded(sqlite3_context *ctx, Body body)
{
    try {
        body();
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Most functions give Null for a Null first argument: true when that answer has been given.
bool answeredNull(sqlite3_context *ctx, sqlite3_value *first)
{
    if (!isNull(first))
        return false;
    sqlite3_result_null(ctx);
    return true;
}

void jetLike(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is compiled once per statement and kept with the statement while it runs.
    auto *pattern = static_cast<const JetLikePattern *>(sqlite3_get_auxdata(ctx, 1));
    std::unique_ptr<JetLikePattern> unkept;
    if (!pattern) {
        sqlite3_set_auxdata(ctx, 1, new JetLikePattern(textOf(argv[1])),
                            [](void *p) { delete static_cast<JetLikePattern *>(p); });
        pattern = static_cast<const JetLikePattern *>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) { // SQLite could not keep it (out of memory) and has already deleted it
            unkept = std::make_unique<JetLikePattern>(textOf(argv[1]));
            pattern = unkept.get();
        }
    }
    if (!pattern->valid()) {
        sqlite3_result_error(ctx, "Invalid Like pattern", -1);
        return;
    }
    bool matched = false;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        matched = pattern->matchesUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                       std::size_t(sqlite3_value_bytes(argv[0])));
    } else {
        matched = pattern->matches(displayText(argv[0]));
    }
    sqlite3_result_int(ctx, matched ? 1 : 0);
}

void jetLCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    resultText(ctx, vb::LCase(displayText(argv[0])));
}

void jetUCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    resultText(ctx, vb::UCase(displayText(argv[0])));
}

// A count or a position of the string functions, a Long as the runtime takes it: rounded half to even, and beyond
// the Long range the runtime's overflow error. ok is false (and the error given) when it is not a number in range.
qsizetype longArg(sqlite3_context *ctx, sqlite3_value *v, bool &ok)
{
    ok = false;
    try {
        const qsizetype n = vb::CLng(sqlite3_value_double(v));
        ok = true;
        return n;
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
    return 0;
}

qsizetype countArg(sqlite3_context *ctx, sqlite3_value *v, bool &ok)
{
    ok = false;
    if (isNull(v)) {
        sqlite3_result_error(ctx, "Invalid procedure call: a negative or Null length", -1);
        return 0;
    }
    const qsizetype n = longArg(ctx, v, ok);
    if (ok && n < 0) {
        ok = false;
        sqlite3_result_error(ctx, "Invalid procedure call: a negative or Null length", -1);
    }
    return n;
}

void jetLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    bool ok = false;
    const qsizetype n = countArg(ctx, argv[1], ok);
    if (!ok)
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // A text's first characters straight from its UTF-8 bytes: customer lists test a code's first letter on
        // every card. Characters are counted as the forms runtime counts them, in UTF-16 units.
        const auto *bytes = sqlite3_value_text(argv[0]);
        const int size = sqlite3_value_bytes(argv[0]);
        int end = 0;
        for (qsizetype units = 0; end < size && units < n;) {
            const unsigned char lead = bytes[end];
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (length == 4 && units + 2 > n)
                break;
            units += length == 4 ? 2 : 1;
            end = std::min(size, end + length);
        }
        sqlite3_result_text(ctx, reinterpret_cast<const char *>(bytes), end, SQLITE_TRANSIENT);
        return;
    }
    resultText(ctx, displayText(argv[0]).left(n));
}

void jetRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    bool ok = false;
    const qsizetype n = countArg(ctx, argv[1], ok);
    if (ok)
        resultText(ctx, displayText(argv[0]).right(n));
}

void jetMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    bool ok = false;
    const qsizetype start = isNull(argv[1]) ? 0 : longArg(ctx, argv[1], ok);
    if (!isNull(argv[1]) && !ok)
        return;
    if (start < 1) {
        sqlite3_result_error(ctx, "Invalid procedure call: Mid starts before the first character", -1);
        return;
    }
    const QString text = displayText(argv[0]);
    const qsizetype from = start - 1;
    if (argc < 3 || isNull(argv[2])) {
        resultText(ctx, text.mid(from));
        return;
    }
    const qsizetype n = countArg(ctx, argv[2], ok);
    if (ok)
        resultText(ctx, text.mid(from, n));
}

void jetLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    sqlite3_result_int64(ctx, displayText(argv[0]).size());
}

QString trimmed(const QString &text, bool left, bool right)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (left && from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (right && to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

void jetTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    resultText(ctx, trimmed(displayText(argv[0]), true, true));
}

void jetLTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    resultText(ctx, trimmed(displayText(argv[0]), true, false));
}

void jetRTrim(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    resultText(ctx, trimmed(displayText(argv[0]), false, true));
}

void jetFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        const QString format = argc > 1 && !isNull(argv[1]) ? textOf(argv[1]) : QString();
        resultText(ctx, isNull(argv[0]) ? QString() : vb::Format(variantOf(argv[0]), format));
    });
}

void jetVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    else
        sqlite3_result_double(ctx, vb::Val(textOf(argv[0])));
}

void jetCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::CDbl(variantOf(argv[0]))); });
}

// CInt and CLng: an Integer and a Long, rounded half to even; beyond their range the runtime's overflow error.
void jetCInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { sqlite3_result_int(ctx, vb::CInt(variantOf(argv[0]))); });
}

void jetCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { sqlite3_result_int(ctx, vb::CLng(variantOf(argv[0]))); });
}

void jetCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { resultText(ctx, vb::CStr(variantOf(argv[0]))); });
}

// Str writes a number with a decimal point and a leading space in place of a plus sign.
void jetStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] {
        const double n = vb::CDbl(variantOf(argv[0]));
        QString text = QString::number(n, 'g', 15);
        if (n >= 0)
            text.prepend(QLatin1Char(' '));
        resultText(ctx, text);
    });
}

// The parts of the stored date read last on this thread. A select that takes several parts of a date (its year,
// month and day, to group by them) asks for each in turn of the same text: it is parsed once, then compared.
struct LastStoredDate
{
    static constexpr qsizetype kSize = 19; // the stored form, "yyyy-MM-dd HH:mm:ss"
    char text[kSize] = {};
    int parts[6] = {};
    bool held = false;

    const int *partsOf(QByteArrayView stored)
    {
        if (stored.size() != kSize)
            return nullptr;
        if (held && std::memcmp(text, stored.data(), kSize) == 0)
            return parts;
        held = storedDateParts(stored, parts);
        if (!held)
            return nullptr;
        std::memcpy(text, stored.data(), kSize);
        return parts;
    }
};

// One shared by the parts, not one of each: the year, month and day of a row are asked of the same text.
LastStoredDate &lastStoredDate()
{
    thread_local LastStoredDate last;
    return last;
}

template <int Part>
void jetDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const QByteArrayView text(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                  sqlite3_value_bytes(argv[0]));
        if (const int *parts = lastStoredDate().partsOf(text)) {
            sqlite3_result_int(ctx, parts[Part]);
            return;
        }
    }
    guarded(ctx, [&] {
        const QDateTime moment = dateOf(argv[0]);
        int value = 0;
        switch (Part) {
        case 0:
            value = moment.date().year();
            break;
        case 1:
            value = moment.date().month();
            break;
        case 2:
            value = moment.date().day();
            break;
        case 3:
            value = moment.time().hour();
            break;
        case 4:
            value = moment.time().minute();
            break;
        default:
            value = moment.time().second();
            break;
        }
        sqlite3_result_int(ctx, value);
    });
}

void jetNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultDate(ctx, io::Clock::now());
}

void jetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultDate(ctx, QDateTime(io::Clock::today(), QTime(0, 0)));
}

void jetDateValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { resultDate(ctx, QDateTime(dateOf(argv[0]).date(), QTime(0, 0))); });
}

void jetRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::Round(vb::CDbl(variantOf(argv[0])), digits)); });
}

// The value a currency column stores: a number (or a text that reads as one) rounded half to even to four
// decimals; a text that is no number is an error, never stored.
void jetCurrency(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { sqlite3_result_double(ctx, currencyStorage(vb::CDbl(variantOf(argv[0])))); });
}

void jetInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::Int(vb::CDbl(variantOf(argv[0])))); });
}

void jetFix(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (answeredNull(ctx, argv[0]))
        return;
    guarded(ctx, [&] { sqlite3_result_double(ctx, vb::Fix(vb::CDbl(variantOf(argv[0])))); });
}

// An operand of Mod and \: an integer as it is, any other value rounded half to even to a whole number, which must
// fit in 64 bits (NaN and the infinities do not).
sqlite3_int64 wholeOperand(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    const double n = vb::Round(vb::CDbl(variantOf(v)));
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(n >= -kTwoTo63 && n < kTwoTo63))
        throw vb::ConversionError("Overflow: " + QString::number(n, 'g', 17).toStdString());
    return sqlite3_int64(n);
}

// Mod and \ round both operands to whole numbers first, as the original arithmetic did.
template <bool Remainder>
void jetIntegerDivision(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        const sqlite3_int64 a = wholeOperand(argv[0]);
        const sqlite3_int64 b = wholeOperand(argv[1]);
        if (b == 0) {
            sqlite3_result_error(ctx, "Division by zero", -1);
            return;
        }
        // The one quotient beyond 64 bits; the machine traps on it (and on its remainder) rather than answer.
        if (b == -1 && a == std::numeric_limits<sqlite3_int64>::min()) {
            if (Remainder)
                sqlite3_result_int64(ctx, 0);
            else
                sqlite3_result_error(ctx, "Overflow", -1);
            return;
        }
        sqlite3_result_int64(ctx, Remainder ? a % b : a / b);
    });
}

void jetPower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
}

// & joins texts with Null taken as the empty text; only Null & Null stays Null.
void jetConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString out;
    bool anyValue = false;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        anyValue = true;
        out += displayText(argv[i]);
    }
    if (anyValue)
        resultText(ctx, out);
    else
        sqlite3_result_null(ctx);
}

// InStr([start,] text, sought): 1-based position, letter case ignored as in every text comparison.
void jetInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int first = argc == 3 ? 1 : 0;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    bool ok = true;
    const qsizetype start = argc == 3 ? longArg(ctx, argv[0], ok) : 1;
    if (!ok)
        return;
    if (start < 1) {
        sqlite3_result_error(ctx, "Invalid procedure call: InStr starts before the first character", -1);
        return;
    }
    const QString text = turkish::fold(displayText(argv[first]));
    const QString sought = turkish::fold(displayText(argv[first + 1]));
    if (start > text.size() + 1) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3_result_int64(ctx, text.indexOf(sought, start - 1) + 1);
}

// First and Last keep the first and the last value of the group in the order the rows arrive.
struct FirstLastState
{
    bool seen = false;
    sqlite3_value *value = nullptr;
};

template <bool Last>
void firstLastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *state = static_cast<FirstLastState *>(sqlite3_aggregate_context(ctx, sizeof(FirstLastState)));
    if (!state)
        return;
    if (state->seen && !Last)
        return;
    sqlite3_value_free(state->value);
    state->value = sqlite3_value_dup(argv[0]);
    state->seen = true;
}

void firstLastFinal(sqlite3_context *ctx)
{
    auto *state = static_cast<FirstLastState *>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->value) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
    state->value = nullptr;
}

// The range of the collated order that holds every text a Like pattern can match: from its literal beginning up to
// the first text beyond all texts that begin so. A pattern with no literal beginning ranges over every text: from ""
// to a text of the highest characters, which no stored word begins with.
// With a second argument k, the k-th of the pattern's parts (JetLikePattern::ranges); beyond the last, no text.
std::optional<JetLikePattern::Range> likeRange(int argc, sqlite3_value **argv)
{
    const QString pattern = textOf(argv[0]);
    if (argc < 2)
        return JetLikePattern::wholeRange(pattern);
    const sqlite3_int64 k = sqlite3_value_int64(argv[1]);
    const std::vector<JetLikePattern::Range> parts = JetLikePattern::ranges(pattern);
    if (k < 0 || k >= sqlite3_int64(parts.size()))
        return std::nullopt;
    return parts[std::size_t(k)];
}

void jetLikeLow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<JetLikePattern::Range> range = likeRange(argc, argv);
    resultText(ctx, range ? range->low : QString());
}

void jetLikeHigh(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<JetLikePattern::Range> range = likeRange(argc, argv);
    if (!range)
        resultText(ctx, QString());
    else
        resultText(ctx, range->high.isEmpty() ? JetLikePattern::endOfOrder() : range->high);
}

int jetCollation(void *, int aLength, const void *a, int bLength, const void *b)
{
    return turkish::compareUtf8(static_cast<const char *>(a), std::size_t(aLength), static_cast<const char *>(b),
                                std::size_t(bLength));
}

// A data file's triggers, views, checks, defaults, generated columns and indexes may call a pure function (the
// connections do not trust a file's schema, so only functions flagged innocuous are allowed there); one that reads
// the clock answers only statements of the programs' own.
enum class Use { Pure, DirectOnly };

struct ScalarFunction
{
    const char *name;
    int arguments;
    void (*call)(sqlite3_context *, int, sqlite3_value **);
    Use use;
};

constexpr ScalarFunction kScalars[] = {
    {"jet_like", 2, jetLike, Use::Pure},
    {"jet_like_low", 1, jetLikeLow, Use::Pure},
    {"jet_like_high", 1, jetLikeHigh, Use::Pure},
    {"jet_like_low", 2, jetLikeLow, Use::Pure},
    {"jet_like_high", 2, jetLikeHigh, Use::Pure},
    {"jet_lcase", 1, jetLCase, Use::Pure},
    {"jet_ucase", 1, jetUCase, Use::Pure},
    {"jet_left", 2, jetLeft, Use::Pure},
    {"jet_right", 2, jetRight, Use::Pure},
    {"jet_mid", 2, jetMid, Use::Pure},
    {"jet_mid", 3, jetMid, Use::Pure},
    {"jet_len", 1, jetLen, Use::Pure},
    {"jet_trim", 1, jetTrim, Use::Pure},
    {"jet_ltrim", 1, jetLTrim, Use::Pure},
    {"jet_rtrim", 1, jetRTrim, Use::Pure},
    {"jet_format", 1, jetFormat, Use::Pure},
    {"jet_format", 2, jetFormat, Use::Pure},
    {"jet_val", 1, jetVal, Use::Pure},
    {"jet_cdbl", 1, jetCDbl, Use::Pure},
    {"jet_cint", 1, jetCInt, Use::Pure},
    {"jet_clng", 1, jetCLng, Use::Pure},
    {"jet_cstr", 1, jetCStr, Use::Pure},
    {"jet_str", 1, jetStr, Use::Pure},
    {"jet_year", 1, jetDatePart<0>, Use::Pure},
    {"jet_month", 1, jetDatePart<1>, Use::Pure},
    {"jet_day", 1, jetDatePart<2>, Use::Pure},
    {"jet_hour", 1, jetDatePart<3>, Use::Pure},
    {"jet_minute", 1, jetDatePart<4>, Use::Pure},
    {"jet_second", 1, jetDatePart<5>, Use::Pure},
    {"jet_now", 0, jetNow, Use::DirectOnly},
    {"jet_date", 0, jetDate, Use::DirectOnly},
    {"jet_datevalue", 1, jetDateValue, Use::Pure},
    {"jet_round", 1, jetRound, Use::Pure},
    {"jet_round", 2, jetRound, Use::Pure},
    {"jet_int", 1, jetInt, Use::Pure},
    {"jet_currency", 1, jetCurrency, Use::Pure},
    {"jet_fix", 1, jetFix, Use::Pure},
    {"jet_mod", 2, jetIntegerDivision<true>, Use::Pure},
    {"jet_intdiv", 2, jetIntegerDivision<false>, Use::Pure},
    {"jet_concat", -1, jetConcat, Use::Pure},
    {"jet_power", 2, jetPower, Use::Pure},
    {"jet_instr", 2, jetInStr, Use::Pure},
    {"jet_instr", 3, jetInStr, Use::Pure},
};

} // namespace

int registerJetFunctions(sqlite3 *db)
{
    int rc = sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, jetCollation, nullptr);
    for (const ScalarFunction &f : kScalars) {
        const int flags = SQLITE_UTF8
                          | (f.use == Use::Pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : SQLITE_DIRECTONLY);
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, f.name, f.arguments, flags, nullptr, f.call, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr,
                                        firstLastStep<false>, firstLastFinal, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr,
                                        firstLastStep<true>, firstLastFinal, nullptr);
    return rc;
}

} // namespace db
