#include "platform/db/recordsets/FieldNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<db::KeysetColumn> columnsNamed(const QStringList &names)
{
    std::vector<db::KeysetColumn> columns;
    for (const QString &name : names)
        columns.push_back({name, name});
    return columns;
}

// Names match as the data layer compares them, and of two fields of one name the first is found.
TEST(FieldNames, MatchLikeTheDataLayerAndFindTheFirstOfTwo)
{
    db::FieldNames names;
    const auto columns = columnsNamed({"CariKod", "Ünvan", "İskonto", "Tutar", "Tutar"});
    const struct
    {
        const char *asked;
        int field;
    } cases[] = {{"CariKod", 0}, {"carikod", 0}, {"[CariKod]", 0}, {" CARIKOD ", 0}, {"ünvan", 1},
                 {"ÜNVAN", 1},   {"iskonto", 2}, {"ISKONTO", 2},   {"Tutar", 3},     {"tutar", 3},
                 {"TUTAR", 3},   {"Bakiye", -1}, {"", -1}};
    for (int round = 0; round < 2; ++round) // the second round answers from the texts remembered
        for (const auto &c : cases)
            EXPECT_EQ(names.indexOf(QString::fromUtf8(c.asked), columns), c.field) << c.asked;
}

// A loop names many fields by literals, more than are remembered, and a recordset opened again may hold other
// fields under the same names: a remembered text must never answer with a stale or another name's field.
TEST(FieldNames, RememberedTextsNeverAnswerForAnotherNameOrAnotherOpen)
{
    QStringList fields;
    for (int i = 0; i < 40; ++i)
        fields << QStringLiteral("Alan%1").arg(i);
    db::FieldNames names;
    auto columns = columnsNamed(fields);
    const QString literal = QStringLiteral("Alan7");
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(names.indexOf(fields[i], columns), i);
            EXPECT_EQ(names.indexOf(literal, columns), 7);
            // A text made anew each time, freed at once: the next one may be made at the same place.
            EXPECT_EQ(names.indexOf(QStringLiteral("Alan%1").arg(i), columns), i);
        }
    fields.move(7, 0);
    columns = columnsNamed(fields);
    names.clear();
    EXPECT_EQ(names.indexOf(literal, columns), 0);
    names.clear();
    EXPECT_EQ(names.indexOf(literal, {}), -1);
}

} // namespace
