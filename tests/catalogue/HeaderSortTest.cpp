/*
 * Checks the function that rewrites a record source when a heading is tapped, as plain text in and
 * out, with no window or database.
 */
#include "catalogue/HeaderSort.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// The source as it stands, the field whose heading is tapped, and the text expected back.
struct SortCase
{
    const char *name;
    const char *source;
    const char *field;
    const char *sorted;
};

class HeaderSortTable : public ::testing::TestWithParam<SortCase>
{
};

// A source ending in Order By Unvan Asc, tapped on Bakiye, ends in Order By Bakiye DESC. Only DESC
// in the clause itself leads to ASC; no clause gives DESC. Quoted text is skipped, and the match
// is case-sensitive, so a lower-case clause stays and a second one is appended.
const SortCase kCases[] = {
    {"AscendingTurnsDescending", "Select * From CariKartlar Where HesKullan=False Order By Unvan Asc", "Bakiye",
     "Select * From CariKartlar Where HesKullan=False Order By Bakiye DESC"},
    {"DescendingTurnsAscendingOnAnyColumn", "Select * From CariKartlar Order By Bakiye DESC", "Unvan",
     "Select * From CariKartlar Order By Unvan ASC"},
    {"NoOrderByGetsOne", "CariKartlar", "Hesap", "CariKartlar Order By Hesap DESC"},
    {"WordsInsideALiteralAreText",
     "Select * From CariKartlar Where Gurup='Ali''nin DESC Order By x' Order By Unvan Asc", "Bakiye",
     "Select * From CariKartlar Where Gurup='Ali''nin DESC Order By x' Order By Bakiye DESC"},
    {"DoubleQuotedLiteralToo", "Select * From CariKartlar Where Gurup=\"A DESC\" Order By Unvan Asc", "Unvan",
     "Select * From CariKartlar Where Gurup=\"A DESC\" Order By Unvan DESC"},
    {"LowerCaseWordsAreNotTheClause", "Select * From CariKartlar order by Unvan desc", "Unvan",
     "Select * From CariKartlar order by Unvan desc Order By Unvan DESC"},
};

} // namespace

TEST_P(HeaderSortTable, ReplacesTheOrderAndFlipsTheDirection)
{
    const SortCase &c = GetParam();
    EXPECT_EQ(catalogue::sortedRecordSource(QString::fromUtf8(c.source), QString::fromUtf8(c.field)),
              QString::fromUtf8(c.sorted));
}

INSTANTIATE_TEST_SUITE_P(Sources, HeaderSortTable, ::testing::ValuesIn(kCases), support::CaseNamed());
