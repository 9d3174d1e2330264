/*
 * Fixes the script language in tables of cases: how a line splits into words, which scripts are
 * refused and with what message, and how commands keep their line numbers. The word cases call the
 * lexer alone, while the others go through the whole parser, which also checks the number and the
 * form of the arguments. A new rule is covered by adding a row to a table.
 */
#include "ScriptParser.h"

#include "ScenarioError.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct Words
{
    const char *name;
    QString line;
    QStringList words;
};

// GoogleTest finds this function through the type's namespace and prints the case by its name
// instead of its raw bytes.
void PrintTo(const Words &c, std::ostream *out)
{
    *out << c.name;
}

class WordsOfALine : public ::testing::TestWithParam<Words>
{
};

TEST_P(WordsOfALine, SplitAsTheLexicalRulesSay)
{
    // The 1 is the line number passed along with the text; these cases all split without an error.
    EXPECT_EQ(ScriptParser::words(GetParam().line, 1), GetParam().words);
}

// Inside quotes a doubled quote gives one quote, and an unknown escape such as \x keeps its
// backslash. Quotes may open in the middle of a word: a" b" is the single word "a b". An empty
// pair is still a word, while a line with only a comment has none.
INSTANTIATE_TEST_SUITE_P(
    Lexing, WordsOfALine,
    ::testing::Values(
        Words{"Blanks", "click   Command5(1)\t", {"click", "Command5(1)"}},
        Words{"QuotedBlanks", R"(type Text1(0) "Ali Usta")", {"type", "Text1(0)", "Ali Usta"}},
        Words{"DoubledQuote", R"(expect "say ""hi""")", {"expect", R"(say "hi")"}},
        Words{"EmptyQuoted", R"(set Text1(0) "")", {"set", "Text1(0)", ""}},
        Words{"EscapesInQuotes", R"(expect "a\tb\nc\\d\x")", {"expect", "a\tb\nc\\d\\x"}},
        Words{"BackslashesOutsideQuotesStay", R"(files C:\TabletData\new)", {"files", R"(C:\TabletData\new)"}},
        Words{"Comment", "quit # the end", {"quit"}},
        Words{"HashInQuotes", R"(expect "#1" # a comment)", {"expect", "#1"}},
        Words{"QuoteInsideAWord", R"(setting - Size Key a" b")", {"setting", "-", "Size", "Key", "a b"}},
        Words{"OnlyAComment", "   # nothing", {}}),
    support::CaseNamed());

// A script that must be refused, with the line and reason the error must carry. Lines count from
// 1.
struct BadScript
{
    const char *name;
    QString script;
    int line;
    QString why;
};

void PrintTo(const BadScript &c, std::ostream *out)
{
    *out << c.name;
}

class BadScripts : public ::testing::TestWithParam<BadScript>
{
};

TEST_P(BadScripts, FailNamingTheLine)
{
    const BadScript &c = GetParam();
    try {
        ScriptParser::parse(c.script);
        // Reached only when no exception came; without it a script that parses would pass the
        // test.
        FAIL() << "parsed";
    } catch (const ScenarioError &error) {
        EXPECT_EQ(error.line(), c.line);
        EXPECT_EQ(error.why(), c.why);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parsing, BadScripts,
    ::testing::Values(
        BadScript{"UnclosedQuote", "start\n\ntype Text1(0) \"Ali\n", 3, "unclosed quote"},
        BadScript{"MissingArgument", "# c\nclick\n", 2, "click: missing argument"},
        BadScript{"TooMany", "quit now\n", 1, "quit: too many arguments"},
        BadScript{"Unknown", "start\nswipe 123\n", 2, "unknown command \"swipe\""},
        BadScript{"NotANumber", "wait soon\n", 1, "wait: \"soon\" is not a whole number"},
        BadScript{"NegativeRow", "row CariGrid -1\n", 1, "row: \"-1\" is not a whole number"},
        BadScript{"BadDate", "clock 2026-13-01\n", 1, "clock: \"2026-13-01\" is not a date yyyy-mm-dd"},
        BadScript{"BadTime", "clock 2026-03-05 25:00:00\n", 1, "clock: \"25:00:00\" is not a time hh:mm:ss"},
        BadScript{"ExpectRowWithoutValue", "expect-row Cari.mdb \"SELECT 1\"\n", 1, "expect-row: missing argument"}),
    support::CaseNamed());

TEST(ScriptParser, KeepsLineNumbersAcrossBlankAndCommentLines)
{
    const auto commands = ScriptParser::parse("# head\r\n\r\nprogram Tesvira\r\n  \r\nexpect-row Cari.mdb q 1 2\r\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].name, "program");
    EXPECT_EQ(commands[1].line, 5);
    EXPECT_EQ(commands[1].args, QStringList({"Cari.mdb", "q", "1", "2"}));
}

} // namespace
