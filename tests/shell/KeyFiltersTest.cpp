/*
 * Checks the functions that alter or swallow a typed character before a box receives it. They work
 * on VB character codes, so the tests turn text into a code with vb::Asc and the answer back with
 * vb::Chr; a result of 0 means the key is dropped. Capitalising also depends on the text before
 * the insertion point, which is why its cases carry a box text, while the wildcard and lower-case
 * filters look at the key alone.
 */
#include "shell/KeyFilters.h"

#include "platform/vb/Strings.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    const char *name;
    const char *text; // the box's text, the insertion point at its end
    const char *typed;
    const char *result; // "" when the key is swallowed
};

class ProperCaseTable : public ::testing::TestWithParam<KeyCase>
{
};

// The slash pair marks a difference between alphabets: after "A/" an ASCII v becomes V, but ş
// stays small. After an empty box both kinds are raised, with i going to İ and ı to I.
const KeyCase kCases[] = {
    {"EmptyBoxAscii", "", "a", "A"},
    {"EmptyBoxDotlessI", "", "ı", "I"},
    {"EmptyBoxDottedI", "", "i", "İ"},
    {"EmptyBoxSCedilla", "", "ş", "Ş"},
    {"EveryTurkishSmallLetter", "", "ğ", "Ğ"},
    {"UUmlaut", "", "ü", "Ü"},
    {"OUmlaut", "", "ö", "Ö"},
    {"CCedilla", "", "ç", "Ç"},
    {"InsideAWord", "Ali", "v", "v"},
    {"AfterABlank", "Ali ", "v", "V"},
    {"AfterAFullStop", "Ali.", "v", "V"},
    {"AfterASlashAscii", "A/", "v", "V"},
    {"AfterASlashTurkishStays", "A/", "ş", "ş"},
    {"GraveAccentUnchanged", "", "`", "`"},
    {"OpeningBraceUnchanged", "", "{", "{"},
    {"DigitUnchanged", "", "5", "5"},
};

} // namespace

TEST_P(ProperCaseTable, CapitalisesAtWordStarts)
{
    const KeyCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Not const, because ProperCaseKey takes the key by reference and may change it.
    int key = vb::Asc(QString::fromUtf8(c.typed));
    const int result = shell::ProperCaseKey(text, int(text.size()), key);
    EXPECT_EQ(vb::Chr(result), QString::fromUtf8(c.result));
}

INSTANTIATE_TEST_SUITE_P(Keys, ProperCaseTable, ::testing::ValuesIn(kCases), support::CaseNamed());

TEST(ProperCaseKey, ControlKeysAreSwallowed)
{
    for (const int control : {1, 7, 14, 16, 19, 20}) {
        int key = control;
        EXPECT_EQ(shell::ProperCaseKey(QString(), 0, key), 0) << control;
        // A swallowed key is reported twice, in the return value and in the caller's variable, so
        // a caller may rely on either.
        EXPECT_EQ(key, 0) << control;
    }
    // Backspace is a control code too, but must pass through unchanged or the user could not
    // delete.
    int backspace = 8;
    EXPECT_EQ(shell::ProperCaseKey(QStringLiteral("Ali"), 3, backspace), 8);
    EXPECT_EQ(backspace, 8);
}

TEST(RejectWildcardKey, RefusesTheThreeWildcards)
{
    for (const char c : {'*', '?', '!'})
        EXPECT_EQ(shell::RejectWildcardKey(c), 0) << c;
    // '[' and '#' are let through although they can be pattern characters as well.
    for (const char c : {'-', '\'', '[', '#', 'a'})
        EXPECT_EQ(shell::RejectWildcardKey(c), c) << c;
}

TEST(LowerCaseKey, MapsTheTurkishIPairsExplicitly)
{
    EXPECT_EQ(vb::Chr(shell::LowerCaseKey(vb::Asc(QStringLiteral("İ")))), QStringLiteral("i"));
    EXPECT_EQ(vb::Chr(shell::LowerCaseKey('I')), QStringLiteral("ı"));
    EXPECT_EQ(vb::Chr(shell::LowerCaseKey(vb::Asc(QStringLiteral("Ş")))), QStringLiteral("ş"));
    EXPECT_EQ(shell::LowerCaseKey('A'), 'a');
    EXPECT_EQ(shell::LowerCaseKey(13), 13);
}
