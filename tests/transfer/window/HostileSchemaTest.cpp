#include "support/HostileSchema.h"

#include "TesviraWindow.h"

#include "platform/db/engine/StatementDeadline.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/io/WinPath.h"
#include "support/CaseName.h"
#include "support/PeakMemory.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/JournalDownload.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

// What anyone who can write the share, or a tablet's folder, may plant in a data file runs nothing of its own in
// Tesvira: a stored definition with statements after it makes the file refused, a trigger that never ends is stopped
// and its phase fails, and whatever else is there neither ends nor hangs the program, writes anything outside its
// folders or into another's tables, or spreads to a tablet's files.

namespace {

constexpr int kLimitMs = 300;

enum class Side { Central, Tablet };

// Tesvira on a share, its statements limited to a short time.
class TesviraOnShare : public TesviraFixture
{
protected:
    TesviraOnShare() { io::setExeName(QStringLiteral("Tesvira")); }
    ~TesviraOnShare() override { io::setExeName({}); }

    const db::StatementDeadline::LimitForTests m_limit{kLimitMs};
};

class HostileSchemaTest : public TesviraOnShare, public ::testing::WithParamInterface<HostileObject>
{
protected:
    void SetUp() override
    {
        company(true);
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
        company().addMovementForTablet(QStringLiteral("C1"), 40, 0);
    }
    // Run as the measured child of InACentralFileWithinTheProgramsMemory: its peak, said at the end.
    void TearDown() override { reportPeakIfAsked(); }
    QString outside() const { return home.file(QStringLiteral("owned.db")); }
    QString centralCari() const { return company().file(QStringLiteral("Cari.mdb")); }

    // Every database file under the home but outside the tablet's and the central folders, with its content.
    QMap<QString, QByteArray> databasesOutsideTheFolders() const
    {
        QMap<QString, QByteArray> found;
        QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.startsWith(tabletFolder()) || path.startsWith(centralFolder()))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.read(16).startsWith("SQLite format 3"))
                found.insert(path, fileHash(path));
        }
        return found;
    }
    // Tesvira started and closed again; whatever its start has to say (a refused file fails its connection test)
    // is said and answered.
    static void startAndClose()
    {
        ui::ScriptedMessages anyBox{[](const QString &) {}};
        startTesvira(QStringLiteral("3")).reset();
    }
    // A movement of the tablet's to upload.
    void addTabletMovement() const
    {
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni) "
                                                          "VALUES ('C1', 7, '3000000001', 1)"));
    }
    // The upload and the download of the customer file, as a run of the program does them.
    struct Outcome
    {
        QStringList causes; // the first of each
        bool uploadPhaseFailed = false;
    };
    Outcome transfer() const
    {
        transfer::CustomerAccountUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
        upload.run();
        transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("3")));
        download.run();
        return {{upload.failures().firstCause(), download.failures().firstCause()}, upload.phaseFailed()};
    }
    // Tesvira started and closed, `between` run, and the transfer run: in a short time, whatever the file holds.
    Outcome startAndTransfer(const std::function<void()> &between) const
    {
        QElapsedTimer took;
        took.start();
        startAndClose();
        if (between)
            between();
        const Outcome outcome = transfer();
        EXPECT_LT(took.elapsed(), 60 * kLimitMs);
        return outcome;
    }
    // What the routines said of `file`: refused by name and left as it was, or a statement on it stopped, ending its
    // phase (in the first `stopping` routines).
    void expectSaid(const Outcome &outcome, const QString &file, const QByteArray &planted, int stopping) const
    {
        const QString name = QFileInfo(file).fileName();
        if (GetParam().refused) {
            const QString refused = name + QStringLiteral(" Programın Çalıştırmadığı Tanımlar İçeriyor, Kullanılmadı");
            EXPECT_EQ(outcome.causes, QStringList({refused, refused}));
            EXPECT_EQ(fileHash(file), planted) << "the refused file was written";
        }
        if (GetParam().endless) {
            const QString stopped = name + QStringLiteral(" Dosyasında Bir İşlem Süre Sınırını Aştı, Durduruldu");
            for (int i = 0; i < stopping; ++i)
                EXPECT_EQ(outcome.causes.at(i), stopped) << i;
            EXPECT_TRUE(outcome.uploadPhaseFailed) << "the stopped statement ended only its row";
        }
        if (GetParam().oversized) {
            const QString stopped = name + QStringLiteral(" Dosyasında Bir Değer Boyut Sınırını Aştı, Durduruldu");
            EXPECT_TRUE(outcome.causes.contains(stopped)) << outcome.causes.join(QLatin1Char('|')).toStdString();
        }
    }
    // Nothing of the planted object reached a file it was not planted in, and nothing ran that wrote elsewhere.
    void expectContained(const QMap<QString, QByteArray> &outsideBefore, Side planted) const
    {
        EXPECT_FALSE(QFile::exists(outside())) << "a statement of the file ran";
        EXPECT_EQ(writtenIntoHostile(planted == Side::Central ? centralCari() : tabletFile(QStringLiteral("Cari.mdb"))),
                  QStringList());
        EXPECT_EQ(databasesOutsideTheFolders(), outsideBefore);
        QDirIterator tabletFiles(tabletFolder(), {QStringLiteral("*.mdb")}, QDir::Files);
        while (tabletFiles.hasNext()) {
            const QString file = tabletFiles.next();
            if (!(planted == Side::Tablet && file.endsWith(QLatin1String("/Cari.mdb")))) {
                EXPECT_EQ(hostileNames(file), QStringList()) << file.toStdString();
            }
        }
        if (planted == Side::Tablet) {
            EXPECT_EQ(hostileNames(centralCari()), QStringList());
        }
    }
};

// In the company's customer file on the share. Tesvira starts on a new tablet (whose files it makes from the
// company's), then uploads a movement and downloads the central one.
TEST_P(HostileSchemaTest, InACentralFile)
{
    const LetThrough letThrough(GetParam());
    plantHostile(centralCari(), GetParam(), QStringLiteral("CariHareket"), outside());
    const QByteArray planted = fileHash(centralCari());
    const auto outsideBefore = databasesOutsideTheFolders();

    const Outcome outcome = startAndTransfer([this] {
        seedTablet(); // where the start made no file (its connection test failed), as the sales program's start would
        addTabletMovement();
    });

    expectContained(outsideBefore, Side::Central);
    expectSaid(outcome, centralCari(), planted, 2);
    if (GetParam().endless) {
        // The stopped movement is neither on the share nor marked sent: the next transfer sends it.
        EXPECT_EQ(valueOf(centralCari(), QStringLiteral("Select Count(*) From CariHareket Where DigerId='3000000001'"))
                      .toInt(),
                  0);
        EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                          QStringLiteral("Select yeni From CariHareket Where DigerId='3000000001'"))
                      .toInt(),
                  1);
    }
}

// In the tablet's own customer file: Tesvira starts, uploads and downloads. The upload marks the tablet's movements
// sent; the download writes the tablet's journal, not this file.
TEST_P(HostileSchemaTest, InATabletFile)
{
    const LetThrough letThrough(GetParam());
    seedTablet();
    addTabletMovement();
    const QString cari = tabletFile(QStringLiteral("Cari.mdb"));
    plantHostile(cari, GetParam(), QStringLiteral("CariHareket"), outside());
    const QByteArray planted = fileHash(cari);
    const auto outsideBefore = databasesOutsideTheFolders();

    const Outcome outcome = startAndTransfer({});

    expectContained(outsideBefore, Side::Tablet);
    expectSaid(outcome, cari, planted, 1);
}

// Whatever the central file holds, Tesvira's start and transfer stay within the programs' memory: the run above in a
// process of its own, its peak measured.
TEST_P(HostileSchemaTest, InACentralFileWithinTheProgramsMemory)
{
    expectWithinTheProgramsMemory(QStringLiteral("Objects/HostileSchemaTest.InACentralFile/")
                                  + QString::fromStdString(support::caseName(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Objects, HostileSchemaTest, ::testing::ValuesIn(hostileObjects()), support::CaseNamed());

class NewTabletTest : public TesviraOnShare
{
};

QStringList schemaOf(const QString &file, const char *where)
{
    sqlite3 *raw = nullptr;
    QStringList objects;
    sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(
        raw, (QByteArray("SELECT type || ' ' || name FROM sqlite_master WHERE ") + where + " ORDER BY 1").constData(),
        -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        objects << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return objects;
}

// A tablet's file made from a company's carries the company's rows, as they lie, in the program's own tables and
// indexes, and nothing else of the company's file: not another's trigger, view or table, nor the central side's
// bookkeeping.
TEST_F(NewTabletTest, TakesTheCompanysRowsAndNothingElseOfItsFiles)
{
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkezden"));
    company().addMovementForTablet(QStringLiteral("C1"), 40, 0);
    const QString central = company().file(QStringLiteral("Cari.mdb"));
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(central.toUtf8().constData(), &raw), SQLITE_OK);
        db::registerJetFunctions(raw); // the collation of the card table's indexes
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE vr_received (Anahtar TEXT PRIMARY KEY);"
                               "INSERT INTO vr_received VALUES ('CariHareket|x');"
                               "CREATE TABLE vr_claimed (Anahtar TEXT);"
                               "CREATE TABLE MerkezNotlari (Not1 TEXT);"
                               "CREATE VIEW Bakiyeler AS SELECT CariKod, Bakiye FROM CariKartlar;"
                               "CREATE INDEX MerkezIndeksi ON CariKartlar (Unvan);"
                               "ALTER TABLE CariKartlar ADD COLUMN MerkezAlani TEXT DEFAULT 'm';"
                               // A card another program wrote past the checks comes along as it lies.
                               "PRAGMA ignore_check_constraints=1;"
                               "INSERT INTO CariKartlar (CariKod, Unvan, Borc) VALUES ('C2', 'Yazılı', 'abc');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    const QVariant companyRows = valueOf(central, QStringLiteral("Select Count(*) From CariKartlar"));

    messages.answer(ui::vbOK); // no journal yet: the archive says so
    startTesvira(QStringLiteral("3")).reset();

    const QString cari = tabletFile(QStringLiteral("Cari.mdb"));
    const char *ownObjects = "name NOT LIKE 'sqlite%' AND name NOT LIKE 'vr_cut_log%'";
    EXPECT_EQ(schemaOf(cari, ownObjects), schemaOf(QStringLiteral(VR_BIN_DIR "/Cari.mdb"), ownObjects));
    EXPECT_EQ(schemaOf(cari, "type = 'trigger' AND name NOT LIKE 'vr_cut_log_%'"), QStringList());
    EXPECT_EQ(valueOf(cari, QStringLiteral("Select Count(*) From CariKartlar")), companyRows);
    EXPECT_EQ(valueOf(cari, QStringLiteral("Select Unvan From CariKartlar Where CariKod='C1'")).toString(),
              QStringLiteral("Merkezden"));
    EXPECT_EQ(
        valueOf(cari, QStringLiteral("Select Count(*) From CariHareket Where CariHarKod='C1' And Borc=40")).toInt(), 1);
    EXPECT_EQ(rowsOf(cari, QStringLiteral("CariKartlar")),
              rowsOf(central, QStringLiteral("CariKartlar"), {QStringLiteral("MerkezAlani")}));
}

} // namespace
