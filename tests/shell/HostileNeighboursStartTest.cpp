#include "StartupFixture.h"

#include "support/CaseName.h"
#include "support/HostileNeighbours.h"
#include "window/Form1.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// The sales program starts on a tablet whose data folder holds what someone else put there: a journal beside the
// customer file naming a file elsewhere, a FIFO under a super-journal's name, a link in the customer file's place.
// It deletes and writes nothing outside its folders, never waits on a FIFO, and refuses a data file it cannot trust
// by name.

namespace {

using support::stateOf;

struct Neighbour
{
    const char *name;
    bool refused; // the customer file is refused, by name; otherwise the program starts
    void (*make)(const QString &folder, const QString &cari, const QString &outside);
};

const Neighbour kNeighbours[] = {
    {"AJournalNamingAFileElsewhere", true,
     [](const QString &, const QString &cari, const QString &outside) {
         support::plantJournal(cari, QFile::encodeName(outside));
     }},
    {"ALinkInTheCustomerFilesPlace", true,
     [](const QString &, const QString &cari, const QString &outside) {
         QFile::remove(outside);
         EXPECT_TRUE(QFile::rename(cari, outside));
         EXPECT_TRUE(QFile::link(outside, cari));
     }},
    {"AFifoNamedLikeASuperJournal", false,
     [](const QString &folder, const QString &, const QString &) {
         const QByteArray fifo = QFile::encodeName(folder + "/.velmaris-commit-mj0A1B2C901");
         EXPECT_EQ(::mkfifo(fifo.constData(), 0600), 0);
     }},
};

class HostileNeighboursStart : public StartupFixture, public ::testing::WithParamInterface<Neighbour>
{
};

TEST_P(HostileNeighboursStart, DeletesNothingWaitsOnNothingAndNamesWhatItRefuses)
{
    QDir().mkpath(dataFolder());
    const QString cari = dataFolder() + QStringLiteral("/Cari.mdb");
    copyTemplate(QStringLiteral("Cari.mdb"), cari);
    const QString outside = QDir(dataFolder()).filePath(QStringLiteral("../elsewhere.db"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("someone's file");
    }
    GetParam().make(dataFolder(), cari, outside);
    const QByteArray outsideBefore = stateOf(outside);

    ui::ScriptedMessages anyBox{[](const QString &) {}};
    QElapsedTimer took;
    took.start();
    const window::Form1::LoadResult loaded = form().Form_Load();
    closeForm();

    EXPECT_LT(took.elapsed(), 30000);
    EXPECT_EQ(stateOf(outside), outsideBefore) << "a file outside the data folder was written or deleted";
    if (GetParam().refused) {
        EXPECT_EQ(loaded, window::Form1::LoadResult::Failed);
        ASSERT_FALSE(anyBox.shown().isEmpty());
        EXPECT_TRUE(anyBox.shown().last().prompt.contains(QStringLiteral("Cari.mdb")))
            << anyBox.shown().last().prompt.toStdString();
    } else {
        EXPECT_EQ(loaded, window::Form1::LoadResult::Loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileNeighboursStart, ::testing::ValuesIn(kNeighbours), support::CaseNamed());

} // namespace
