#include "core/base/RowRefresh.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "support/DataFiles.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A journal file with a data control on its lines, ordered by identifier; rows are added behind its back, as
// another connection (a posting) adds them.
class RowRefresh : public ::testing::Test
{
public:
    RowRefresh()
    {
        copyTemplateFile(QStringLiteral("Tablet.mdb"), journal());
        lines.setDatabaseName(journal());
        lines.setRecordSource(QStringLiteral("Select * From Datam Order By DigerId"));
        QObject::connect(&lines, &db::DataControl::reposition, [this] { positions << position(); });
    }
    QString journal() const { return m_home.file(QStringLiteral("TabletData/Tablet.mdb")); }
    void add(const char *digerId) const
    {
        runSql(journal(), QStringLiteral("INSERT INTO Datam (DigerId) VALUES ('%1')").arg(QLatin1String(digerId)));
    }
    QString position() const
    {
        const std::shared_ptr<db::Recordset> rs = lines.Recordset();
        return rs->Eof() || rs->Bof() ? QStringLiteral("none") : rs->value(QStringLiteral("DigerId")).toString();
    }

    db::DataControl lines;
    QStringList positions; // where each record change left the control

private:
    TempHome m_home;
};

} // namespace

TEST_F(RowRefresh, ReadsTheRowsAfreshAndStandsOnTheFirstAfterVisitingTheLast)
{
    add("2");
    core::BofEof(lines, {});
    add("1");
    add("3");
    positions.clear();
    int eventRuns = 0;
    int rowsWhenEventsRan = 0;
    core::BofEof(lines, [&] {
        ++eventRuns;
        rowsWhenEventsRan = lines.Recordset()->RecordCount();
    });
    EXPECT_EQ(eventRuns, 1);
    EXPECT_EQ(rowsWhenEventsRan, 3); // the events run on the fresh rows
    EXPECT_EQ(lines.Recordset()->RecordCount(), 3);
    EXPECT_EQ(position(), QStringLiteral("1"));
    // The last row is visited before the first: the record-change handlers see both.
    ASSERT_GE(positions.size(), 2);
    EXPECT_EQ(positions.at(positions.size() - 2), QStringLiteral("3"));
    EXPECT_EQ(positions.last(), QStringLiteral("1"));
}

TEST_F(RowRefresh, AnEmptyListIsNotMovedAndAMissingTableIsTheCallersError)
{
    int eventRuns = 0;
    core::BofEof(lines, [&] { ++eventRuns; });
    EXPECT_EQ(eventRuns, 1);
    EXPECT_EQ(lines.Recordset()->RecordCount(), 0);
    EXPECT_EQ(position(), QStringLiteral("none"));

    lines.setRecordSource(QStringLiteral("Select * From Yok"));
    EXPECT_ANY_THROW(core::BofEof(lines, {}));
}
