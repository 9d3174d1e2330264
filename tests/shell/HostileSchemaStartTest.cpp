#include "StartupFixture.h"

#include "platform/db/engine/StatementDeadline.h"
#include "support/CaseName.h"
#include "support/HostileSchema.h"
#include "support/PeakMemory.h"
#include "window/Form1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

// The sales program starts on a tablet whose customer file holds schema objects another has planted: it runs none
// of their statements, writes nothing outside its folders nor into another's tables (a virtual table and its
// module's, a table without rowids), and starts, except on a file that holds more than the
// programs run, which it refuses by name, leaving it as it was, and on one holding a value larger than the engine
// reads, which it names.

namespace {

constexpr int kLimitMs = 300;

class HostileSchemaStart : public StartupFixture, public ::testing::WithParamInterface<HostileObject>
{
protected:
    const db::StatementDeadline::LimitForTests m_limit{kLimitMs};
    // Run as the measured child of StaysWithinTheProgramsMemory: its peak, said at the end.
    void TearDown() override { reportPeakIfAsked(); }
};

TEST_P(HostileSchemaStart, RunsNothingOfTheFileAndWritesNothingElsewhere)
{
    const HostileObject &object = GetParam();
    const LetThrough letThrough(object);
    QDir().mkpath(dataFolder());
    const QString cari = dataFolder() + QStringLiteral("/Cari.mdb");
    copyTemplate(QStringLiteral("Cari.mdb"), cari);
    const QString outside = home().file(QStringLiteral("owned.db"));
    plantHostile(cari, object, QStringLiteral("CariHareket"), outside);
    const QByteArray planted = fileHash(cari);

    ui::ScriptedMessages anyBox{[](const QString &) {}};
    QElapsedTimer took;
    took.start();
    const window::Form1::LoadResult loaded = form().Form_Load();
    closeForm();

    EXPECT_LT(took.elapsed(), 60 * kLimitMs);
    EXPECT_FALSE(QFile::exists(outside)) << "a statement of the file ran";
    EXPECT_EQ(writtenIntoHostile(cari), QStringList());
    if (object.refused || object.oversized) {
        EXPECT_EQ(loaded, window::Form1::LoadResult::Failed);
        ASSERT_FALSE(anyBox.shown().isEmpty());
        EXPECT_TRUE(anyBox.shown().last().prompt.contains(QStringLiteral("Cari.mdb"), Qt::CaseInsensitive))
            << anyBox.shown().last().prompt.toStdString();
        if (object.refused) {
            EXPECT_EQ(fileHash(cari), planted) << "the refused file was written";
        }
    } else {
        EXPECT_EQ(loaded, window::Form1::LoadResult::Loaded);
    }
}

// Whatever the tablet's file holds, the start stays within the programs' memory: the start above in a process of its
// own, its peak measured.
TEST_P(HostileSchemaStart, StaysWithinTheProgramsMemory)
{
    expectWithinTheProgramsMemory(
        QStringLiteral("Objects/HostileSchemaStart.RunsNothingOfTheFileAndWritesNothingElsewhere/")
        + QString::fromStdString(support::caseName(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Objects, HostileSchemaStart, ::testing::ValuesIn(hostileObjects()), support::CaseNamed());

} // namespace
