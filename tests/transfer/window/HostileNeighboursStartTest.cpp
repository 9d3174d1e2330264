#include "TesviraWindow.h"

#include "support/CaseName.h"
#include "support/HostileNeighbours.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

// Someone who can write the share (or the tablet's folder) puts files beside or in place of the company's customer
// file, which Tesvira's start opens first: it refuses the file by name, the upload pressed afterwards says the same,
// nothing outside the programs' folders is written or deleted, and nothing makes the start wait.

namespace {

using support::stateOf;

struct Neighbour
{
    const char *name;
    const char *said; // after "01Cari.mdb "
    // Makes the neighbour of the company's customer file `cari`; answers the file outside the share it involves.
    QString (*make)(const QString &cari, const QString &tabletCari, const QString &outside);
};

// clang-format off
const Neighbour kNeighbours[] = {
    {"AFifoInItsPlace",            "Bir Dosya Değil, Veritabanı Değil",
                                   [](const QString &cari, const QString &, const QString &outside) {
                                       QFile::remove(cari);
                                       EXPECT_EQ(::mkfifo(QFile::encodeName(cari).constData(), 0600), 0);
                                       return outside; }},
    {"ALinkToADatabaseElsewhere",  "Bir Bağlantı, Kullanılmadı",
                                   [](const QString &cari, const QString &, const QString &outside) {
                                       EXPECT_TRUE(QFile::rename(cari, outside));
                                       EXPECT_TRUE(QFile::link(outside, cari));
                                       return outside; }},
    {"AJournalNamingTheTabletsCari", "Bozuk",
                                   [](const QString &cari, const QString &tabletCari, const QString &) {
                                       support::plantJournal(cari, QFile::encodeName(tabletCari));
                                       return tabletCari; }},
    {"AJournalNamingAFileElsewhere", "Bozuk",
                                   [](const QString &cari, const QString &, const QString &outside) {
                                       QFile file(outside);
                                       EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                                       file.write("someone's file");
                                       file.close();
                                       support::plantJournal(cari, QFile::encodeName(outside));
                                       return outside; }},
};
// clang-format on

class NeighbourOnTheShare : public TesviraFixture, public ::testing::WithParamInterface<Neighbour>
{
};

TEST_P(NeighbourOnTheShare, TheStartAndTheUploadNameTheFileAndTouchNothingElse)
{
    company();
    seedTablet();
    const QString cari = company().file(QStringLiteral("Cari.mdb"));
    const QString outside = QDir(centralFolder()).filePath(QStringLiteral("../../elsewhere.db"));
    const QString involved = GetParam().make(cari, tabletFile(QStringLiteral("Cari.mdb")), outside);
    const QByteArray involvedBefore = stateOf(involved);
    const QByteArray cariBefore = stateOf(cari);

    QElapsedTimer took;
    took.start();
    messages.answer(ui::vbOK);
    auto form = startTesvira(QStringLiteral("3"));
    const QString said = QStringLiteral("Aktarım Yapılamadı\n01Cari.mdb ") + QString::fromUtf8(GetParam().said);
    EXPECT_EQ(messages.prompts(), QStringList{said});
    messages.clearShown();
    messages.answer(ui::vbOK);
    form->Command1_Click();
    EXPECT_EQ(messages.prompts(), QStringList{said});
    EXPECT_LT(took.elapsed(), 20000);

    EXPECT_EQ(stateOf(cari), cariBefore);
    if (QFileInfo(involved).fileName() == QLatin1String("Cari.mdb"))
        EXPECT_TRUE(QFileInfo::exists(involved)) << "the tablet's file a journal named was deleted";
    else
        EXPECT_EQ(stateOf(involved), involvedBefore) << "a file outside the share was written or deleted";
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(outside).dir().filePath(QStringLiteral(".velmaris-commit"))));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NeighbourOnTheShare, ::testing::ValuesIn(kNeighbours), support::CaseNamed());

// The share's registry of tablets as someone else left it: the upload names it, as it names the other files it
// cannot use, and writes nothing into it (the cut log every opened file gets included).
struct Registry
{
    const char *name;
    const char *said; // after "Tabletler.mdb "
    void (*make)(const QString &registry);
};

void makeDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// clang-format off
const Registry kRegistries[] = {
    {"ALinkLeadingNowhere", "Bir Bağlantı, Kullanılmadı",
                            [](const QString &registry) {
                                EXPECT_TRUE(QFile::link(registry + QStringLiteral(".gone"), registry)); }},
    {"AViewForItsTable",    "Programın Çalıştırmadığı Tanımlar İçeriyor, Kullanılmadı",
                            [](const QString &registry) {
                                makeDatabase(registry, "CREATE TABLE t (Kimlik TEXT, Terminal TEXT, Devralan TEXT);"
                                                       "CREATE VIEW vr_tablets AS SELECT * FROM t;"); }},
};
// clang-format on

class RegistryOnTheShare : public TesviraFixture, public ::testing::WithParamInterface<Registry>
{
};

TEST_P(RegistryOnTheShare, TheUploadNamesItAndWritesNothingIntoIt)
{
    company();
    seedTablet();
    const QString registry = centralFolder() + QStringLiteral("/Tabletler.mdb");
    GetParam().make(registry);
    const QByteArray before = stateOf(registry);

    auto form = startTesvira(QStringLiteral("3"));
    messages.answer(ui::vbOK);
    QElapsedTimer took;
    took.start();
    form->Command1_Click();
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_EQ(messages.prompts(),
              QStringList{QStringLiteral("Aktarım Yapılamadı\nTabletler.mdb ") + QString::fromUtf8(GetParam().said)});
    EXPECT_EQ(stateOf(registry), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegistryOnTheShare, ::testing::ValuesIn(kRegistries), support::CaseNamed());

} // namespace
