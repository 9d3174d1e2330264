#pragma once

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace support {

// A table row's test name, made from a label that says what the row holds, so that gtest and ctest name a failing
// row by its content instead of its index. Letters, digits and underscores stay (Turkish letters lose their marks);
// every other character is spelt as a word: "1.234,56" becomes 1Dot234Comma56, "-5 TL" Minus5BlankTL, digits alone
// Number42 (not to be taken for an index), and an empty label Empty. Different texts give different names, so a table
// keyed by its input texts needs no other label.
std::string caseName(std::string_view utf8Label);
std::string caseName(const QString &label);
inline std::string caseName(const char *utf8Label)
{
    return caseName(std::string_view(utf8Label));
}
// A value as a table cell holds it: a text or a double as caseName spells its text form, other types with their
// type in front (Int2, Single2Dot675, Date20260305, DateTime20261214T130507, True), no value as Null.
std::string caseName(const QVariant &value);

// The name generator of a table whose rows carry their label as a `name` member.
struct CaseNamed
{
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return caseName(std::string_view(info.param.name));
    }
};

// The name generator of a table whose rows are told apart by one member: caseNamedBy(&NumberCase::text).
template <class Case, class Label>
auto caseNamedBy(Label Case::*label)
{
    return [label](const ::testing::TestParamInfo<Case> &info) { return caseName(info.param.*label); };
}

} // namespace support
