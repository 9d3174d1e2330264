/*
 * Pins down the Turkish text rules that folding, ordering, Like matching and prefix ranges have to
 * share. Tables of literals are decoded from UTF-8 and run through the functions, which keep no
 * state between cases here, so the order of the tests does not matter. The rules are also checked
 * against each other: two texts compare equal exactly when their folds are equal, the UTF-8
 * comparison gives the same order as the QString one, and a prefix range agrees with a test on
 * folded text.
 */
#include "platform/db/jet/TurkishText.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace db::turkish;

// Reduces a comparison result to -1, 0 or 1, because the tests fix only the sign of compare and
// not its size: 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Folding is more than lower-casing, since ı, already a small letter, also becomes i. Other
// accents stay: Â becomes â, not a.
TEST(TurkishText, FoldsTurkishCapitalsAndTheFourILettersToOne)
{
    struct Case
    {
        const char *text;
        const char *folded;
    };
    // clang-format off
    const Case cases[] = {
        {"ÇĞÖŞÜ", "çğöşü"},
        {"çğöşü", "çğöşü"},
        {"ISPARTA", "isparta"},     // I folds to i
        {"İSTANBUL", "istanbul"},   // İ folds to i
        {"ılık", "ilik"},           // and so does ı
        {"KIRMIZI", "kirmizi"},
        {"ÂLEM Éclair", "âlem éclair"},
        {"123-ABC.", "123-abc."},
        {"", ""},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(fold(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

TEST(TurkishText, ComparesInTurkishAlphabeticalOrderAndConsistentlyWithFold)
{
    struct Case
    {
        const char *a;
        const char *b;
        // Sign of compare(a, b), so it must be -1, 0 or 1; the swapped comparison below negates
        // it.
        int expected;
    };
    const Case cases[] = {
        {"Çay", "çay", 0},
        {"ÇAĞLAR", "çağlar", 0},
        {"ISPANAK", "ıspanak", 0}, // I, ı, İ and i are one letter
        {"İstanbul", "istanbul", 0},
        {"KIRMIZI", "kırmızı", 0},
        {"ÇAMAŞIR SUYU", "çamaşır suyu", 0},
        {"PLASIYER", "plasiyer", 0},
        {"İstanbul", "jale", -1},
        {"hık", "ıa", -1}, // the one i-letter sorts after h and before j
        {"ılık", "jale", -1},
        {"cuma", "çay", -1},
        {"ılık", "iğne", 1}, // ğ (after g) comes before l
        {"gül", "ğ", -1},
        {"ğ", "h", -1},
        {"oz", "öz", -1},
        {"öz", "pul", -1},
        {"sus", "şu", -1},
        {"uç", "üç", -1},
        {"zeytin", "Çay", 1},
        {"10 kg", "a", -1},  // digits before letters
        {"[Özel]", "a", -1}, // punctuation before letters
        {"ab", "abc", -1},
        {"a b", "ab", -1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(compare(a, b)), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, or a sort would depend on which of two texts
        // it happened to pass first.
        EXPECT_EQ(sign(compare(b, a)), -c.expected) << c.b << " vs " << c.a;
        const QByteArray ua = a.toUtf8();
        const QByteArray ub = b.toUtf8();
        // The sizes are in bytes, not letters: "çay" is three letters but four bytes.
        EXPECT_EQ(sign(compareUtf8(ua.constData(), ua.size(), ub.constData(), ub.size())), c.expected)
            << "UTF-8: " << c.a << " vs " << c.b;
        // Equality must mean the same in both functions: "ISPANAK" and "ıspanak" both fold to
        // "ispanak" and compare as 0, while "oz" and "öz" differ in both.
        EXPECT_EQ(compare(a, b) == 0, fold(a) == fold(b)) << c.a << " vs " << c.b;
    }
}

TEST(TurkishText, SortsAWordListAsAPhoneBookWould)
{
    // The i-letters are interleaved on purpose: ılgaz, İlker and Irmak are ordered by what follows
    // the shared first letter, g before k after "il", then r after l. Ğ stands after every name in
    // G.
    const QStringList expected =
        QString::fromUtf8(
            "12 Mart|Ayşe|Bülent|Cem|Çiğdem|Deniz|Gül|Güler|Ğ|Hakan|ılgaz|İlker|Irmak|Oğuz|Ömer|Sedat|Şule|Ulaş|Ümit|Zeki")
            .split(QLatin1Char('|'));
    QStringList words = expected;
    // Starting from the reverse makes ties visible: a stable sort keeps equal neighbours in their
    // reversed order, so two names wrongly compared as equal would fail the test.
    std::reverse(words.begin(), words.end());
    std::stable_sort(words.begin(), words.end(), [](const QString &a, const QString &b) { return compare(a, b) < 0; });
    EXPECT_EQ(words, expected);
}

TEST(TurkishText, LikeMatchesJetWildcardsOnFoldedText)
{
    struct Case
    {
        const char *value;
        const char *pattern;
        bool matches;
    };
    // Several rows need a star that gives up its first try: in "abcbc" the first "bc" leaves text
    // over, so the star of "*bc" must widen to "abc". Brackets turn a wildcard into a plain
    // character, and an empty pair stands for nothing, so "a[]b" matches "ab".
    const Case cases[] = {
        {"Çikolata", "çik*", true},
        {"ÇIKOLATA", "çik*", true}, // I folds to i
        {"ÇİKOLATA", "çik*", true}, // and so do İ and ı
        {"istanbul", "İST*", true},
        {"ÇAMAŞIR SUYU", "*çamaşır*", true},
        {"ÇİKOLATA", "ç?k*", true}, // the searches' own ? for every i-like letter still matches
        {"ılık", "?l?k", true},
        {"ılık", "ilik", true},
        {"ı", "[h-j]", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"b", "[a-c]", true},
        {"ç", "[a-c]", false}, // ranges follow the alphabet: ç comes after c
        {"ç", "[a-d]", true},
        {"Ş", "[şt]", true},
        {"d", "[!a-c]", true},
        {"B", "[!a-c]", false},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        {"a?b", "a[?]b", true},
        {"a#b", "a[#]b", true},
        {"a[b", "a[[]b", true},
        {"", "*", true},
        {"", "?", false},
        {"abcbc", "*bc", true},
        {"aXbXc", "a*b*c", true},
        {"acb", "a*b*c", false},
        {"mississippi", "*sip*", true},
        {"O'Neil", "o'n*", true},
        {"x", "[x", false}, // an unclosed bracket is no pattern at all
        {"ab", "a[]b", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(likeMatch(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.matches)
            << c.value << " Like " << c.pattern;
}

} // namespace

// The range a prefix Like is read through must hold exactly the texts that begin with the prefix as Like folds it:
// a text left out would never be found by typing its first letters.
TEST(TurkishText, PrefixRangeHoldsExactlyTheTextsBeginningWithThePrefix)
{
    const QStringList prefixes{QStringLiteral("a"),     QStringLiteral("ı"),  QStringLiteral("İst"),
                               QStringLiteral("Çağ"),   QStringLiteral("z"),  QStringLiteral("9"),
                               QStringLiteral("ü "),    QStringLiteral("Şe"), QStringLiteral("\u00FB"),
                               QStringLiteral("\uFFFD")};
    // Near misses surround each edge: "Çah" sorts just past "Çağ", and "ü" is shorter than the
    // prefix "ü ". "Çağ" followed by a character outside the basic plane must still fall inside
    // its range. U+10000 is above U+FFFD as a code point, but its UTF-16 surrogates are below it.
    const QStringList texts{QStringLiteral("a"),
                            QStringLiteral("A"),
                            QStringLiteral("ab"),
                            QStringLiteral("â"),
                            QStringLiteral("b"),
                            QStringLiteral("ISTANBUL"),
                            QStringLiteral("istanbul"),
                            QStringLiteral("İstinye"),
                            QStringLiteral("ıs"),
                            QStringLiteral("Isparta"),
                            QStringLiteral("Çağla"),
                            QStringLiteral("ÇAĞ"),
                            QStringLiteral("Çağ\U00010348"),
                            QStringLiteral("Cag"),
                            QStringLiteral("Çah"),
                            QStringLiteral("z"),
                            QStringLiteral("zz"),
                            QStringLiteral("Z\uFFFD"),
                            QStringLiteral("ü"),
                            QStringLiteral("Ü A"),
                            QStringLiteral("ü\u00FF"),
                            QStringLiteral("Şeker"),
                            QStringLiteral("SEKER"),
                            QStringLiteral("9"),
                            QStringLiteral("90"),
                            QStringLiteral(":"),
                            QStringLiteral("\u00FB"),
                            QStringLiteral("\u00FBx"),
                            QStringLiteral("u"),
                            QStringLiteral("\uFFFD"),
                            QStringLiteral("\uFFFDx"),
                            QStringLiteral("\U00010000"),
                            QString()};
    for (const QString &prefix : prefixes) {
        const QString end = prefixEnd(prefix);
        // An empty end would leave the upper comparison below with nothing to sort before it, so
        // the test stops here.
        ASSERT_FALSE(end.isEmpty()) << prefix.toStdString();
        for (const QString &text : texts) {
            // The low bound is included because a prefix begins with itself; the end is excluded.
            const bool inRange = compare(text, prefix) >= 0 && compare(text, end) < 0;
            EXPECT_EQ(inRange, fold(text).startsWith(fold(prefix)))
                << prefix.toStdString() << " / " << text.toStdString();
        }
    }
    // Every text begins with the empty prefix, so no text can close its range; the empty result
    // says there is no upper bound and must not be compared against as one.
    EXPECT_TRUE(prefixEnd(QString()).isEmpty());
}
