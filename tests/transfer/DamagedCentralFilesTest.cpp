#include "TransferFixture.h"

#include "platform/db/jet/JetFunctions.h"
#include "support/CaseName.h"
#include "support/HostileNeighbours.h"
#include "transfer/registry/TerminalRegistry.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/GirenCikanDownload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <linux/fs.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <ostream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What lies under a central file's name, or beside it: the file damaged, something else in its place (a FIFO, a
// link to a database outside the share, or one leading nowhere), or a journal beside it naming the tablet's own file
// as its super-journal.
enum class Damage { Empty, Garbage, Truncated, Folder, Fifo, Link, LinkLeadingNowhere, Journal };

QString damageName(Damage damage)
{
    switch (damage) {
    case Damage::Empty:
        return QStringLiteral("Empty");
    case Damage::Garbage:
        return QStringLiteral("Garbage");
    case Damage::Truncated:
        return QStringLiteral("Truncated");
    case Damage::Folder:
        return QStringLiteral("Folder");
    case Damage::Fifo:
        return QStringLiteral("Fifo");
    case Damage::Link:
        return QStringLiteral("Link");
    case Damage::LinkLeadingNowhere:
        return QStringLiteral("LinkLeadingNowhere");
    case Damage::Journal:
        return QStringLiteral("JournalNamingATabletFile");
    }
    return {};
}

// What the operator reads for each damage: the file named, and what is wrong with it.
QString damageWords(Damage damage)
{
    switch (damage) {
    case Damage::Empty:
        return QStringLiteral("Boş Dosya, Veritabanı Değil");
    case Damage::Garbage:
        return QStringLiteral("Veritabanı Değil");
    case Damage::Truncated:
        return QStringLiteral("Bozuk, Eksik Dosya");
    case Damage::Folder:
        return QStringLiteral("Bir Klasör, Veritabanı Değil");
    case Damage::Fifo:
        return QStringLiteral("Bir Dosya Değil, Veritabanı Değil");
    case Damage::Link:
    case Damage::LinkLeadingNowhere:
        return QStringLiteral("Bir Bağlantı, Kullanılmadı");
    case Damage::Journal:
        return QStringLiteral("Bozuk");
    }
    return {};
}

// `elsewhere`: a file outside the share that a link leads to, or the tablet's file a journal names.
void damage(const QString &path, Damage how, const QString &elsewhere)
{
    if (how == Damage::Journal) {
        support::plantJournal(path, QFile::encodeName(elsewhere));
        return;
    }
    if (how == Damage::Link) {
        QDir().mkpath(QFileInfo(elsewhere).absolutePath());
        ASSERT_TRUE(QFile::rename(path, elsewhere));
        ASSERT_TRUE(QFile::link(elsewhere, path));
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::remove(path));
    if (how == Damage::LinkLeadingNowhere) {
        ASSERT_TRUE(QFile::link(elsewhere, path));
        return;
    }
    if (how == Damage::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
        return;
    }
    if (how == Damage::Fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (how == Damage::Garbage)
        file.write(QByteArray(4096, 'x'));
    else if (how == Damage::Truncated)
        file.write(whole.left(whole.size() / 2));
    file.close();
}

// The file as it lies: its bytes' hash, or "folder".
QByteArray stateOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode))
        return "link";
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
        return "fifo";
    if (QFileInfo(path).isDir())
        return "folder";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "missing";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Writes as another program might, past the files' own checks (a text in a number column, a code left empty).
void rawWrite(const QString &path, const QString &sql)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    db::registerJetFunctions(raw);
    char *error = nullptr;
    const QByteArray all = "PRAGMA ignore_check_constraints=1;" + sql.toUtf8();
    EXPECT_EQ(sqlite3_exec(raw, all.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

struct DamageCase
{
    const char *file; // as it lies in the central folder
    Damage damage;
};

class DamagedCentralFileTest : public TransferFixture, public ::testing::WithParamInterface<DamageCase>
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
        company().addProduct(QStringLiteral("P1"), QStringLiteral("Ürün"), 5, 0);
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni) "
                                                          "VALUES ('C1', 7, '3000000001', 1)"));
        tablet(QStringLiteral("Stok.mdb"), QStringLiteral("INSERT INTO StokHareket (StokHarKod, Miktar, GirisCikis, "
                                                          "DigerId, yeni) VALUES ('P1', 1, 'Satış', '3000000001', 1)"));
        tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, "
                                                            "Tutar, yeni) VALUES ('3000000001', 'C1', 'P1', 'Satış', "
                                                            "7, 1)"));
        company().addExchangeRow(QStringLiteral("1000000009"), QStringLiteral("P1"), QStringLiteral("Satış"), {3});
        path = centralFolder() + QLatin1Char('/') + QString::fromLatin1(GetParam().file);
        elsewhere = GetParam().damage == Damage::Journal
                        ? tabletFile(name().startsWith(QLatin1String("01")) ? name().mid(2) : name())
                        : QDir(centralFolder()).filePath(QStringLiteral("../../outside/") + name());
        damage(path, GetParam().damage, elsewhere);
        before = stateOf(path);
        elsewhereBefore = stateOf(elsewhere);
    }
    void TearDown() override
    {
        // Nothing outside the share was written through a link, no file a journal named was deleted, and no commit
        // file was made beside the file a link leads to.
        if (GetParam().damage == Damage::Journal)
            EXPECT_TRUE(QFileInfo::exists(elsewhere)) << "the tablet's file a journal named was deleted";
        else
            EXPECT_EQ(stateOf(elsewhere), elsewhereBefore) << "a file outside the share was written";
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(elsewhere).dir().filePath(QStringLiteral(".velmaris-commit")))
                     && (GetParam().damage == Damage::Link || GetParam().damage == Damage::LinkLeadingNowhere));
    }
    QString name() const { return QString::fromLatin1(GetParam().file); }
    // The routine's first cause names the file and its damage.
    void expectNamed(const transfer::FailureTally &failures) const
    {
        EXPECT_TRUE(failures.failed());
        EXPECT_EQ(failures.firstCause(), name() + QLatin1Char(' ') + damageWords(GetParam().damage));
        EXPECT_TRUE(failures.message().contains(name())) << failures.message().toStdString();
    }

    QString path;
    QByteArray before;
    QString elsewhere;
    QByteArray elsewhereBefore;
};

// The upload: the damaged file's phases say so and write nothing into it; the phases of the other files still run.
TEST_P(DamagedCentralFileTest, TheUploadNamesTheFileAndNeverWritesIt)
{
    transfer::JournalUpload journal(paths(), transfer::Terminal(QStringLiteral("3")));
    const bool journalReached = journal.run();
    transfer::CustomerAccountUpload accounts(paths(), transfer::Terminal(QStringLiteral("1")));
    accounts.run();
    transfer::StockSerialUpload stock(paths(), transfer::Terminal(QStringLiteral("1")));
    stock.run();

    EXPECT_EQ(stateOf(path), before) << "the damaged file was written";
    const bool shared = name() == QLatin1String("Tablet.mdb");
    EXPECT_EQ(journalReached, !shared);
    if (shared) {
        expectNamed(journal.failures());
        EXPECT_EQ(journal.stop(), transfer::StopKind::Damaged);
    }
    if (name() == QLatin1String("01Cari.mdb"))
        expectNamed(accounts.failures());
    else
        EXPECT_FALSE(accounts.failures().failed()) << accounts.failures().message().toStdString();
    if (name() == QLatin1String("01Stok.mdb"))
        expectNamed(stock.failures());
    else
        EXPECT_FALSE(stock.failures().failed()) << stock.failures().message().toStdString();
}

// The download: the same, and the cards of the files that are whole still arrive. A shared row is taken only with
// the company's movements it marks: while either file is damaged it waits (taken without its marks, those
// movements would reach the tablet again as central movements).
TEST_P(DamagedCentralFileTest, TheDownloadNamesTheFileAndNeverWritesIt)
{
    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("3")));
    download.run();

    EXPECT_EQ(stateOf(path), before) << "the damaged file was written";
    expectNamed(download.failures());
    const auto arrived = [&](const char *file, const char *select) {
        return valueOf(tabletFile(QString::fromLatin1(file)), QString::fromLatin1(select)).toInt();
    };
    EXPECT_EQ(arrived("Cari.mdb", "Select Count(*) From CariKartlar Where CariKod='C1'"),
              name() == QLatin1String("01Cari.mdb") ? 0 : 1);
    EXPECT_EQ(arrived("Stok.mdb", "Select Count(*) From StokKartlar Where StokKod='P1'"),
              name() == QLatin1String("01Stok.mdb") ? 0 : 1);
    EXPECT_EQ(arrived("Tablet.mdb", "Select Count(*) From Datam Where DigerId='1000000009'"), 0);
}

std::vector<DamageCase> damageCases()
{
    std::vector<DamageCase> cases;
    for (const char *file : {"Tablet.mdb", "01Cari.mdb", "01Stok.mdb"})
        for (Damage how : {Damage::Empty, Damage::Garbage, Damage::Truncated, Damage::Folder, Damage::Fifo,
                           Damage::Link, Damage::LinkLeadingNowhere, Damage::Journal})
            cases.push_back({file, how});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedCentralFileTest, ::testing::ValuesIn(damageCases()),
                         [](const ::testing::TestParamInfo<DamageCase> &info) {
                             QString file = QString::fromLatin1(info.param.file);
                             file.remove(QLatin1Char('.'));
                             return (file + damageName(info.param.damage)).toStdString();
                         });

// Malformed central rows: each is skipped alone and said, the rows after it arrive, nothing is added twice.
struct MalformedCase
{
    const char *name;
    const char *centralFile; // as the company names it
    const char *breakSql;    // run on it past its checks, after the good rows are there
    const char *cause;       // the routine's first cause
};

class MalformedCentralRowTest : public TransferFixture, public ::testing::WithParamInterface<MalformedCase>
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
        for (const char *code : {"A1", "A2", "A3"})
            company().addCustomer(QString::fromLatin1(code), QStringLiteral("Merkez ") + QLatin1String(code), 10, 0);
        for (const char *code : {"P1", "P2", "P3"}) {
            company().addProduct(QString::fromLatin1(code), QStringLiteral("Ürün ") + QLatin1String(code), 5, 0);
            company().setGirenCikan(QString::fromLatin1(code), 9, 2);
        }
        rawWrite(company().file(QString::fromLatin1(GetParam().centralFile)), QString::fromUtf8(GetParam().breakSql));
    }
    // A download and its stock totals, as a run of the program does them; the first cause of the two.
    transfer::FailureTally download() const
    {
        transfer::FailureTally all;
        transfer::JournalDownload cards(paths(), transfer::Terminal(QStringLiteral("3")));
        cards.run();
        all.add(cards.failures());
        transfer::GirenCikanDownload totals(paths());
        totals.run();
        all.add(totals.failures());
        return all;
    }
    int tabletCount(const char *file, const char *select) const
    {
        return valueOf(tabletFile(QString::fromLatin1(file)), QString::fromLatin1(select)).toInt();
    }
};

TEST_P(MalformedCentralRowTest, IsSkippedAloneSaidAndNeverAddedTwice)
{
    for (int run = 1; run <= 2; ++run) {
        const transfer::FailureTally failures = download();
        EXPECT_EQ(failures.rowsLeft(), 1) << "run " << run;
        EXPECT_EQ(failures.firstCause().toStdString(), GetParam().cause) << "run " << run;
        EXPECT_TRUE(failures.message().startsWith(QStringLiteral("Aktarım Eksik Tamamlandı\n1 Kayıt Sonraki "
                                                                 "Aktarıma Kaldı\nİlk Hata: ")));
        // The good rows arrive, once, whatever their place.
        EXPECT_EQ(tabletCount("Cari.mdb", "Select Count(*) From CariKartlar Where CariKod In ('A1','A2','A3')"), 3);
        EXPECT_EQ(tabletCount("Stok.mdb", "Select Count(*) From StokKartlar Where StokKod In ('P1','P2','P3')"), 3);
        EXPECT_EQ(tabletCount("Fatura.mdb", "Select Count(*) From GirenCikan Where Giren=9 And Cikan=2"), 3);
        EXPECT_EQ(tabletCount("Cari.mdb", "Select Count(*) From CariKartlar Where CariKod Is Null Or CariKod=''"), 0);
        EXPECT_EQ(tabletCount("Stok.mdb", "Select Count(*) From StokKartlar Where StokKod Is Null Or StokKod=''"), 0);
        // A code in other letters is the same card: the first spelling's card stays whole.
        EXPECT_EQ(tabletCount("Stok.mdb", "Select Count(*) From StokKartlar Where StokAdi='Başka' Or Fiyat=99"), 0);
        EXPECT_EQ(tabletCount("Stok.mdb", "Select Count(*) From StokKartlar Where StokKod='P0'"), 0);
    }
}

// clang-format off
const MalformedCase kMalformed[] = {
    {"CustomerWithoutCodeFirst", "Cari.mdb",
     "INSERT INTO CariKartlar (rowid, CariKod, Unvan) VALUES (-1, NULL, 'Kodsuz');",
     "01Cari.mdb CariKartlar: CariKod Boş Olan Satır Atlandı"},
    {"ProductWithTextPriceFirst", "Stok.mdb",
     "INSERT INTO StokKartlar (rowid, StokKod, StokAdi, Fiyat) VALUES (-1, 'P0', 'Yazılı', 'abc');",
     "01Stok.mdb StokKartlar 'P0': Fiyat Yerinde Sayı Olmayan Değer ('abc')"},
    {"ProductCodeInOtherCase", "Stok.mdb",
     "INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat) VALUES ('p2', 'Başka', 99);",
     "01Stok.mdb StokKartlar: 'P2' ve 'p2' Aynı Kod, 'p2' Atlandı"},
    {"TotalsFirstRowWithTextIn", "Fatura.mdb",
     "INSERT INTO GirenCikan (rowid, StokKod, Giren, Cikan) VALUES (-1, 'P0', 'çok', 1);",
     "01Fatura.mdb GirenCikan 'P0': Giren Yerinde Sayı Olmayan Değer ('çok')"},
    {"TotalsWithoutCode", "Fatura.mdb", "INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES (NULL, 1, 1);",
     "01Fatura.mdb GirenCikan: StokKod Boş Olan Satır Atlandı"},
    // A value the tablet's column cannot take as its type (a date that is none), found only when it is written.
    {"MovementWithATextDate", "Cari.mdb",
     "INSERT INTO CariHareket (CariHarKod, Tarih, Borc, DigerId, Yeni, Server) VALUES ('A1', 'dün', 5, '77', 1, 1);",
     "01Cari.mdb CariHareket: Alan Türüne Uymayan Değer (Type mismatch in field Tarih: Type mismatch: \"dün\" is not "
     "a date)"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, MalformedCentralRowTest, ::testing::ValuesIn(kMalformed), support::CaseNamed());

class CentralRowsTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
    }
};

// A central movement whose amount is a text is not taken as 0: it stays new centrally and is said at every
// download, naming the file, the table and the field, and the movements after it arrive.
TEST_F(CentralRowsTest, AMovementWithATextAmountIsLeftAndSaidAndTheOthersArrive)
{
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
    company().addMovementForTablet(QStringLiteral("C1"), 40, 0);
    company().addMovementForTablet(QStringLiteral("C1"), 25, 0);
    rawWrite(company().file(QStringLiteral("Cari.mdb")),
             QStringLiteral("UPDATE CariHareket SET Borc='kırk' WHERE Borc=40;"));
    for (int run = 1; run <= 2; ++run) {
        transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("3")));
        download.run();
        EXPECT_EQ(download.failures().rowsLeft(), 1) << "run " << run;
        EXPECT_EQ(download.failures().firstCause(),
                  QStringLiteral("01Cari.mdb CariHareket: Borc Yerinde Sayı Olmayan Değer ('kırk')"));
    }
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select Count(*) From Datam Where Tutar=25"))
                  .toInt(),
              1);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select Count(*) From Datam Where DigerId Like 'T*'"))
                  .toInt(),
              1);
    EXPECT_EQ(valueOf(company().file(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select yeni From CariHareket Where Borc='kırk'"))
                  .toInt(),
              1);
}

// A shared journal written without the number checks (an earlier version's, or one written with them off) may hold
// a text where the tablet keeps a number: the row is not taken as 0 but left and said at every download, naming the
// file, the table and the value, and the rows after it arrive.
TEST_F(CentralRowsTest, ASharedRowWithATextInANumberColumnIsLeftAndSaid)
{
    const QString journal = tabletFile(QStringLiteral("Tablet.mdb"));
    const auto lines = [&](const char *id) {
        return valueOf(journal, QStringLiteral("Select Count(*) From Datam Where DigerId=?"), {QString::fromLatin1(id)})
            .toInt();
    };
    company().addExchangeRow(QStringLiteral("2000000001"), QStringLiteral("P1"), QStringLiteral("Satış"), {3}, 40);
    company().addExchangeRow(QStringLiteral("2000000002"), QStringLiteral("P1"), QStringLiteral("Satış"), {3}, 25);
    company().addExchangeRow(QStringLiteral("2000000003"), QStringLiteral("P1"), QStringLiteral("Satış"), {3}, 5);
    rawWrite(company().exchangeFile(QStringLiteral("Tablet.mdb")),
             QStringLiteral("UPDATE Datam SET Tutar='kırk' WHERE DigerId='2000000001';"));
    transfer::JournalDownload first(paths(), transfer::Terminal(QStringLiteral("3")));
    first.run();
    EXPECT_EQ(first.failures().rowsLeft(), 1);
    EXPECT_EQ(first.failures().firstCause(),
              QStringLiteral("Tablet.mdb Datam '2000000001': Tutar Yerinde Sayı Olmayan Değer ('kırk')"));
    EXPECT_EQ(lines("2000000001"), 0);
    EXPECT_EQ(lines("2000000002") + lines("2000000003"), 2);

    // Mended centrally, it arrives; a quantity in words is said the same way.
    rawWrite(company().exchangeFile(QStringLiteral("Tablet.mdb")),
             QStringLiteral("UPDATE Datam SET Tutar=40 WHERE DigerId='2000000001';"));
    company().addExchangeRow(QStringLiteral("2000000004"), QStringLiteral("P1"), QStringLiteral("Satış"), {3}, 5);
    rawWrite(company().exchangeFile(QStringLiteral("Tablet.mdb")),
             QStringLiteral("UPDATE Datam SET Miktar='iki' WHERE DigerId='2000000004';"));
    transfer::JournalDownload second(paths(), transfer::Terminal(QStringLiteral("3")));
    second.run();
    EXPECT_EQ(second.failures().firstCause(),
              QStringLiteral("Tablet.mdb Datam '2000000004': Miktar Yerinde Sayı Olmayan Değer ('iki')"));
    EXPECT_EQ(lines("2000000001"), 1);
    EXPECT_EQ(lines("2000000004"), 0);
}

// A file of the share that may only be read is named in the refusal, whichever file it is. Permissions do not hold
// back the superuser: for it the file is made immutable, as long as the guard lives.
class ReadOnlyGuard
{
public:
    explicit ReadOnlyGuard(const QString &path) : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (::geteuid() != 0) {
            m_held = true;
            return;
        }
        m_held = setImmutable(true);
    }
    ~ReadOnlyGuard()
    {
        if (::geteuid() == 0)
            setImmutable(false);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
    ReadOnlyGuard(const ReadOnlyGuard &) = delete;
    ReadOnlyGuard &operator=(const ReadOnlyGuard &) = delete;
    bool held() const { return m_held; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_held = false;
};

struct ReadOnlyCase
{
    const char *name;
    const char *file; // the central data folder's file, "01Cari.mdb" a company file
    const char *said;
};

void PrintTo(const ReadOnlyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadOnlyFileTest : public CentralRowsTest, public ::testing::WithParamInterface<ReadOnlyCase>
{
};

TEST_P(ReadOnlyFileTest, IsNamedInTheRefusal)
{
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"));
    // A first transfer makes the shared journal and the terminal registry.
    transfer::TerminalRegistry(paths()).enter(transfer::Terminal(QStringLiteral("3")));
    ASSERT_TRUE(transfer::JournalUpload(paths(), transfer::Terminal(QStringLiteral("3"))).run());
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Durum, Tutar, yeni) "
                                                        "VALUES ('1000000001', 'C1', 'Satış', 12, 1)"));
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni) "
                                                      "VALUES ('C1', 12, '1000000001', 1)"));
    const ReadOnlyGuard readOnly(centralFolder() + QLatin1Char('/') + QString::fromLatin1(GetParam().file));
    if (!readOnly.held())
        GTEST_SKIP() << "the file system cannot hold the file read-only for the superuser";
    // Under another terminal number, so that the registry is written as well.
    QString said;
    try {
        transfer::TerminalRegistry(paths()).enter(transfer::Terminal(QStringLiteral("4")));
    } catch (const std::exception &error) {
        said = transfer::failureCause(error);
    }
    transfer::JournalUpload journal(paths(), transfer::Terminal(QStringLiteral("4")));
    journal.run();
    transfer::CustomerAccountUpload accounts(paths(), transfer::Terminal(QStringLiteral("4")));
    accounts.run();
    said += QLatin1Char('\n') + journal.failures().message() + QLatin1Char('\n') + accounts.failures().message();
    EXPECT_TRUE(said.contains(QString::fromUtf8(GetParam().said))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Salt Okunur Dosya"))) << said.toStdString();
}

const ReadOnlyCase kReadOnly[] = {
    {"Registry", "Tabletler.mdb", "Tabletler.mdb Salt Okunur, Yazılamadı"},
    {"SharedJournal", "Tablet.mdb", "Tablet.mdb Salt Okunur, Yazılamadı"},
    {"CompanyCustomers", "01Cari.mdb", "01Cari.mdb Salt Okunur, Yazılamadı"},
};
INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyFileTest, ::testing::ValuesIn(kReadOnly), support::CaseNamed());

// A claim left in the company's file whose bytes are not a claim (written by another, its list of fields counting
// four billion) is not taken, nor anything made for its count: the phase stops there, naming the file, and the
// next one goes on.
TEST_F(CentralRowsTest, AClaimThatCannotBeReadNamesItsFile)
{
    company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
    company().addMovementForTablet(QStringLiteral("C1"), 25, 0);
    rawWrite(company().file(QStringLiteral("Cari.mdb")),
             QStringLiteral("CREATE TABLE vr_claimed (Terminal TEXT, Parti TEXT, Tur TEXT, Satir BLOB);"
                            "INSERT INTO vr_claimed VALUES ('3', 'eski', 'CariHareket', x'56524331ffffffff00');"));
    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("3")));
    download.run();
    EXPECT_EQ(download.failures().firstCause(), QStringLiteral("01Cari.mdb vr_claimed: Okunamayan Talep Kaydı"));
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Count(*) From CariKartlar Where CariKod='C1'"))
                  .toInt(),
              1)
        << "the customers' phase after it ran";
}

// A text holding a NUL character is copied whole, and a routine where everything went says nothing.
TEST_F(CentralRowsTest, ATextWithANulCharacterArrivesWhole)
{
    const QString name = QStringLiteral("Ali") + QChar(0) + QStringLiteral("Veli");
    company().addCustomer(QStringLiteral("C1"), name, 10, 0);
    transfer::JournalDownload download(paths(), transfer::Terminal(QStringLiteral("3")));
    download.run();
    EXPECT_FALSE(download.failures().failed()) << download.failures().message().toStdString();
    EXPECT_TRUE(download.failures().message().isEmpty());
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Unvan From CariKartlar Where CariKod='C1'"))
                  .toString(),
              name);
}

} // namespace
