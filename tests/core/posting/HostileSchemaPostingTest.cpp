#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "PostingFolder.h"

#include "core/posting/StockReceiptPosting.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/engine/StatementDeadline.h"
#include "support/CaseName.h"
#include "support/HostileSchema.h"
#include "support/PeakMemory.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

// A posting on a tablet's files where another has planted schema objects in the customer file: it runs none of
// their statements and writes nothing outside the folder. A file whose stored definition is more than itself is
// refused, a trigger that never ends is stopped, and either way the posting leaves every file as it was; beside any
// other object the posting is made and the ledgers agree.

namespace {

constexpr int kLimitMs = 300;

class HostileSchemaPosting : public ::testing::TestWithParam<HostileObject>
{
protected:
    const db::StatementDeadline::LimitForTests m_limit{kLimitMs};
    // Run as the measured child of StaysWithinTheProgramsMemory: its peak, said at the end.
    void TearDown() override { reportPeakIfAsked(); }
    PostingFolder data;
};

TEST_P(HostileSchemaPosting, RunsNothingOfTheFilesAndWritesNothingElsewhere)
{
    const HostileObject &object = GetParam();
    const LetThrough letThrough(object);
    data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('T1', 'Toptancı', "
                                        "'Toptan')"));
    const LedgerInvariants ledger(data.folder());
    const QString outside = data.folder() + QStringLiteral("/../owned.db");
    plantHostile(data.file("Cari.mdb"), object, QStringLiteral("CariHareket"), outside);
    const FolderSnapshot before(data.folder());

    catalogue::StockReceiptPosting posting(data.file("Stok.mdb"), data.file("Cari.mdb"), data.file("Tablet.mdb"),
                                           data.file("Index.mdb"), data.numbers());
    QElapsedTimer took;
    took.start();
    std::optional<db::DatabaseError> failure;
    try {
        posting.post({QStringLiteral("Çay"), QString(), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("10"),
                      QStringLiteral("0")},
                     {}, QStringLiteral("T1"), QStringLiteral("01"), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    } catch (const db::DatabaseError &e) {
        failure = e;
    }

    EXPECT_LT(took.elapsed(), 30 * kLimitMs);
    EXPECT_FALSE(QFile::exists(outside)) << "a statement of the file ran";
    if (object.refused || object.endless) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(),
                  object.refused ? db::DatabaseError::Code::Refused : db::DatabaseError::Code::Interrupted);
        EXPECT_EQ(failure->file(), data.file("Cari.mdb"));
        EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
    } else {
        // An object the programs let stand: the posting is made, whole.
        EXPECT_FALSE(failure) << failure->what();
        ledger.expectHold();
        EXPECT_EQ(data.row("Stok.mdb", QStringLiteral("SELECT count(*) FROM StokHareket")), QStringLiteral("1"));
    }
}

// Whatever the files hold, a posting stays within the programs' memory: the posting above in a process of its own,
// its peak measured.
TEST_P(HostileSchemaPosting, StaysWithinTheProgramsMemory)
{
    expectWithinTheProgramsMemory(
        QStringLiteral("Objects/HostileSchemaPosting.RunsNothingOfTheFilesAndWritesNothingElsewhere/")
        + QString::fromStdString(support::caseName(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Objects, HostileSchemaPosting, ::testing::ValuesIn(hostileObjects()), support::CaseNamed());

} // namespace
