#include "TransferFixture.h"

#include "transfer/failures/FailureCause.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/share/FolderGeneration.h"
#include "transfer/share/FolderIdentity.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

// A tablet's data folder copied whole to set up a second tablet, or put back from an older copy of itself: of two
// folders with one identity, the one that transfers second is refused at its start with nothing written, until the
// administrator's take-over lets it go on under an identity of its own.

namespace {

using transfer::TransferPaths;

const QString kJournal = QStringLiteral("Tablet.mdb");
const QString kLineOf = QStringLiteral("Select Count(*) From Datam Where DigerId=?");

class FolderCopiesTest : public TransferFixture
{
protected:
    FolderCopiesTest()
    {
        seedTablet();
        const CentralCompany &central = company(true);
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), 50, 0);
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 4);
        addLine(tabletFolder(), QStringLiteral("1000000001"));
    }

    static void addLine(const QString &tabletFolder, const QString &id)
    {
        db::Database(tabletFolder + kJournal)
            .Execute(QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, yeni) "
                                    "VALUES (?, 'C1', 'P1', 'Satış', 10, 1)"),
                     {id});
    }
    static void addMovement(const QString &folder, const QString &id)
    {
        db::Database(centralFile(folder, QStringLiteral("01Cari.mdb")))
            .Execute(QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                    "VALUES ('C1', 30, ?, 1, 1)"),
                     {id});
    }
    static QString centralFile(const QString &folder, const QString &name)
    {
        return folder + QStringLiteral("/unc/127.0.0.1/KontaroData/") + name;
    }
    // The tablet folder copied beside the first, with its identity file or without.
    static TransferPaths copyOf(const TransferPaths &tablet, const QString &name, bool withIdentity)
    {
        TransferPaths copy = tablet;
        copy.LocalPath = QDir(tablet.LocalPath + QStringLiteral("/..")).absolutePath() + QLatin1Char('/') + name
                         + QLatin1Char('/');
        QDir(copy.LocalPath).removeRecursively();
        copyTree(QDir(tablet.LocalPath).absolutePath(), QDir(copy.LocalPath).absolutePath());
        if (!withIdentity)
            QFile::remove(copy.LocalPath + QString::fromLatin1(transfer::FolderIdentity::kFileName));
        return copy;
    }
    // Every file under the share by its bytes: what "nothing written" compares.
    static QMap<QString, QString> share(const QString &folder) { return filesUnder(folder + QStringLiteral("/unc")); }
    // Why a transfer was refused ("" when it went): a refused one changed nothing of the share.
    static QString refusal(const QString &folder, const TransferPaths &tablet, const QString &digit)
    {
        const auto before = share(folder);
        QString why;
        try {
            transferAs(tablet, digit, true);
        } catch (const transfer::TransferRefused &refused) {
            why = refused.why();
        }
        if (!why.isEmpty()) {
            EXPECT_TRUE(share(folder) == before) << "the refused transfer wrote the share";
        }
        return why;
    }
    static int count(const QString &path, const QString &id) { return valueOf(path, kLineOf, {id}).toInt(); }
};

// copy: with or without its identity file; number: the copy's terminal; copyFirst: the copy transfers before the
// first tablet does again; killedAhead: the one that comes second had been killed between writing its folder's
// generation and the registry's commit. Expected: who is refused, and with what.
struct CopyCase
{
    const char *name;
    bool withIdentity;
    const char *number;
    bool copyFirst;
    bool killedAhead;
    const char *refusedWith; // "" when both go on
};

class FolderCopies : public FolderCopiesTest, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(FolderCopies, TheSecondToTransferIsRefusedAtItsStartUntilTheAdministratorTakesItOver)
{
    const CopyCase &c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString folder = copyOfHome(work.path(), QStringLiteral("home"));
    const TransferPaths first = pathsUnder(folder);
    transferAs(first, QStringLiteral("1"), true);

    const TransferPaths copy = copyOf(first, QStringLiteral("TabletData2"), c.withIdentity);
    addLine(first.LocalPath, QStringLiteral("1000000011"));
    addLine(copy.LocalPath, QStringLiteral("1000000012"));
    addMovement(folder, QStringLiteral("M3"));

    const QString copyNumber = QString::fromLatin1(c.number);
    struct Tablet
    {
        TransferPaths paths;
        QString digit;
    };
    const Tablet firstTablet{first, QStringLiteral("1")};
    const Tablet copyTablet{copy, copyNumber};
    // Without its identity file, on the first one's number the copy is a second tablet under that number: refused
    // whichever transfers first.
    const bool copyGoes = c.copyFirst && (c.withIdentity || copyNumber != QStringLiteral("1"));
    const Tablet &goes = copyGoes ? copyTablet : firstTablet;
    const Tablet &refused = copyGoes ? firstTablet : copyTablet;

    if (c.killedAhead) {
        // The folder raised its generation and died before the registry's commit: its own file is one ahead.
        const QString id = transfer::FolderIdentity::of(refused.paths.LocalPath);
        const QString registry = centralFile(folder, QStringLiteral("Tabletler.mdb"));
        const transfer::GenerationMark registered{
            valueOf(registry, QStringLiteral("Select Kusak From vr_tablets Where Kimlik=?"), {id}).toLongLong(),
            valueOf(registry, QStringLiteral("Select Jeton From vr_tablets Where Kimlik=?"), {id}).toString(),
            {}};
        transfer::FolderGeneration::write(refused.paths.LocalPath, id,
                                          transfer::FolderGeneration::raisedFrom(registered));
    }
    transferAs(goes.paths, goes.digit, true);
    const QString why = refusal(folder, refused.paths, refused.digit);
    if (QString::fromUtf8(c.refusedWith).isEmpty()) {
        EXPECT_EQ(why, QString());
    } else {
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.refusedWith))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("Tabletler.mdb"))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("Terminal Devral"))) << why.toStdString();
        // The administrator lets it go on: an identity of its own, the number, and its line sent.
        const QString before = transfer::FolderIdentity::of(refused.paths.LocalPath);
        transfer::TerminalRegistry(refused.paths).takeOver(transfer::Terminal(refused.digit));
        EXPECT_NE(transfer::FolderIdentity::of(refused.paths.LocalPath), before);
        transferAs(refused.paths, refused.digit, true);
        // The other goes on beside it on another number; on the same one it is refused in its turn.
        if (refused.digit == goes.digit)
            EXPECT_FALSE(refusal(folder, goes.paths, goes.digit).isEmpty());
        else
            transferAs(goes.paths, goes.digit, true);
    }
    const QString shared = centralFile(folder, kJournal);
    for (const QString &id : {QStringLiteral("1000000001"), QStringLiteral("1000000011"), QStringLiteral("1000000012")})
        EXPECT_EQ(count(shared, id), 1) << qPrintable(id);
    EXPECT_EQ(count(first.LocalPath + kJournal, QStringLiteral("TM3"))
                  + count(copy.LocalPath + kJournal, QStringLiteral("TM3")),
              1);
    EXPECT_EQ(leftRecords(folder), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    AllCopies, FolderCopies,
    ::testing::Values(CopyCase{"WithIdentitySameNumberCopyFirst", true, "1", true, false, "Kopyası"},
                      CopyCase{"WithIdentitySameNumberFirstFirst", true, "1", false, false, "Kopyası"},
                      CopyCase{"WithIdentityOtherNumberCopyFirst", true, "2", true, false, "Kopyası"},
                      CopyCase{"WithIdentityOtherNumberFirstFirst", true, "2", false, false, "Kopyası"},
                      CopyCase{"WithIdentitySecondKilledAhead", true, "1", false, true, "Kopyası"},
                      CopyCase{"WithIdentityOtherNumberSecondKilledAhead", true, "2", true, true, "Kopyası"},
                      CopyCase{"WithoutIdentitySameNumber", false, "1", true, false, "Başka Bir Tablete Kayıtlı"},
                      CopyCase{"WithoutIdentityOtherNumber", false, "2", true, false, ""}),
    [](const ::testing::TestParamInfo<CopyCase> &info) { return std::string(info.param.name); });

// A folder put back from an older copy of itself is refused as one. Taken over, it is told how many rows of each
// kind the share gave it after the copy was made and it no longer holds; those are not given again, and its yearly
// counters go past the identifier it drew after the copy.
TEST_F(FolderCopiesTest, AFolderPutBackFromAnOlderCopyIsToldWhatItNoLongerHoldsAndDrawsNoUsedIdentifier)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString folder = copyOfHome(work.path(), QStringLiteral("home"));
    const TransferPaths tablet = pathsUnder(folder);
    transferAs(tablet, QStringLiteral("1"), true);
    const TransferPaths backup = copyOf(tablet, QStringLiteral("Backup"), true);

    const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
    const QString drawn = QStringLiteral("1") + (year + QStringLiteral("7")).rightJustified(10, QLatin1Char('0'));
    addLine(tablet.LocalPath, drawn);
    addMovement(folder, QStringLiteral("M3"));
    addMovement(folder, QStringLiteral("M4"));
    const QString shared = centralFile(folder, kJournal);
    db::Database(shared).Execute(
        QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, Tablet1, yeni) "
                       "VALUES ('2000000001', 'C1', 'P1', 'Satış', 15, 1, 0)"));
    db::Database(shared).Execute(QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Durum, Tutar, Tablet1, yeni) "
                                                "VALUES ('1000000001', 'C1', 'Düzelt', 3, 1, 0)"));
    transferAs(tablet, QStringLiteral("1"), true);
    ASSERT_EQ(count(tablet.LocalPath + kJournal, QStringLiteral("TM3")), 1);

    QDir(tablet.LocalPath).removeRecursively();
    copyTree(QDir(backup.LocalPath).absolutePath(), QDir(tablet.LocalPath).absolutePath());
    const QString why = refusal(folder, tablet, QStringLiteral("1"));
    EXPECT_TRUE(why.contains(QStringLiteral("Kopyası Ya Da Eski Bir Yedeği"))) << why.toStdString();

    EXPECT_EQ(transfer::TerminalRegistry(tablet).takeOver(transfer::Terminal(QStringLiteral("1"))),
              QStringLiteral("2 Merkez Cari Hareketi, 1 Ortak Günlük Satırı, 1 Düzeltme"));
    transferAs(tablet, QStringLiteral("1"), true);
    for (const QString &id : {QStringLiteral("TM3"), QStringLiteral("TM4"), QStringLiteral("2000000001")})
        EXPECT_EQ(count(tablet.LocalPath + kJournal, id), 0) << qPrintable(id);
    // The year's counter stands past the identifier drawn after the copy: the next draw is above it.
    qint64 highest = 0;
    for (const QString &row : rowsOf(tablet.LocalPath + QStringLiteral("Index.mdb"), QStringLiteral("Mdbindex")))
        for (const QString &field : row.split(QLatin1Char('|')))
            if (field.trimmed().startsWith(year) && field.trimmed().size() > 2)
                highest = std::max(highest, field.trimmed().toLongLong());
    EXPECT_GE(highest, (year + QStringLiteral("7")).toLongLong())
        << rowsOf(tablet.LocalPath + QStringLiteral("Index.mdb"), QStringLiteral("Mdbindex"))
               .join(QLatin1Char(';'))
               .toStdString();
}

} // namespace
