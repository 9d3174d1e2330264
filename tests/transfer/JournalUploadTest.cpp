#include "transfer/routines/JournalUpload.h"

#include "TransferFixture.h"

#include "platform/db/database/Database.h"
#include "transfer/share/ShareTemporary.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <iterator>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class JournalUploadTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company();
        seedTablet();
    }
    void line(const QString &id, const QString &durum, const QString &sube = {}, int tablet6 = 0) const
    {
        tablet(QStringLiteral("Tablet.mdb"),
               QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, Sube, Tablet6, yeni) "
                              "VALUES (?, 'P1', ?, 12.5, ?, ?, 1)"),
               {id, durum, sube, tablet6});
    }
    QString shared() const { return centralFolder() + QStringLiteral("/Tablet.mdb"); }
    // "Durum|Sube|yeni|Tablet1..Tablet10" of the shared row.
    QString sharedRow(const QString &id) const
    {
        QStringList out;
        const QVariant row = valueOf(
            shared(),
            QStringLiteral(
                "Select Durum & '|' & Sube & '|' & yeni & '|' & Tablet1 & Tablet2 & Tablet3 & Tablet4 & Tablet5 & "
                "Tablet6 & Tablet7 & Tablet8 & Tablet9 & Tablet10 From Datam Where DigerId=?"),
            {id});
        return row.toString();
    }
    QString tabletMarks(const QString &id) const
    {
        return valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                       QStringLiteral("Select yeni & Sube From Datam Where DigerId=?"), {id})
            .toString();
    }
    transfer::JournalUpload run(const QString &terminal) const
    {
        transfer::JournalUpload upload(paths(), transfer::Terminal(terminal));
        EXPECT_TRUE(upload.run());
        return upload;
    }
};

TEST_F(JournalUploadTest, AnAbsentSharedJournalIsMadeAndTheChosenLinesAddressedToTheOtherTablets)
{
    line(QStringLiteral("3'01"), QStringLiteral("Satış"));
    line(QStringLiteral("302"), QStringLiteral("Iptal"));
    line(QStringLiteral("303"), QStringLiteral("Nakit"), QStringLiteral("x"));
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, Durum, yeni) "
                                                        "VALUES ('300', 'Satış', 0)"));
    ASSERT_FALSE(QFileInfo::exists(shared()));

    const auto upload = run(QStringLiteral("3"));
    EXPECT_EQ(upload.linesCopied(), 2);
    EXPECT_EQ(valueOf(shared(), QStringLiteral("Select Count(*) From Datam")).toInt(), 2);
    EXPECT_EQ(sharedRow(QStringLiteral("3'01")), QStringLiteral("Satış||0|1101100000"));
    EXPECT_EQ(sharedRow(QStringLiteral("303")), QStringLiteral("Nakit|x|0|1101100000"));
    EXPECT_EQ(valueOf(shared(), QStringLiteral("Select Tutar From Datam Where DigerId='303'")).toDouble(), 12.5);
    EXPECT_EQ(tabletMarks(QStringLiteral("3'01")), QStringLiteral("0X"));
    EXPECT_EQ(tabletMarks(QStringLiteral("303")), QStringLiteral("0X"));
    EXPECT_EQ(tabletMarks(QStringLiteral("302")), QStringLiteral("1")); // cancelled: never sent
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(centralFolder()).entryList({QStringLiteral("Tablet.mdb*")}, QDir::Files),
              QStringList{QStringLiteral("Tablet.mdb")});
}

TEST_F(JournalUploadTest, TerminalSevenKeepsTheHigherColumnsAndAKnownLineIsOnlyMarked)
{
    company(true);
    company().addExchangeRow(QStringLiteral("7'00"), QStringLiteral("P1"), QStringLiteral("Satış"), {2}, 3);
    // Already in the shared journal, copied by a version that kept no keys.
    line(QStringLiteral("7'00"), QStringLiteral("Satış"));
    line(QStringLiteral("701"), QStringLiteral("İade"), {}, 1); // Tablet6 set on the line

    const auto upload = run(QStringLiteral("7"));
    EXPECT_EQ(upload.linesCopied(), 1);
    EXPECT_EQ(upload.linesMarked(), 2);
    EXPECT_EQ(sharedRow(QStringLiteral("701")), QStringLiteral("İade||0|1111110000"));
    EXPECT_EQ(sharedRow(QStringLiteral("7'00")), QStringLiteral("Satış||0|0100000000"));
    EXPECT_EQ(valueOf(shared(), QStringLiteral("Select Tutar From Datam Where DigerId=?"), {QStringLiteral("7'00")})
                  .toDouble(),
              3);
    EXPECT_EQ(tabletMarks(QStringLiteral("7'00")), QStringLiteral("0X"));
}

TEST_F(JournalUploadTest, ASharedJournalWithThreeDeliveryColumnsStillTakesTheRow)
{
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(shared()).constData(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE Datam (DigerId TEXT, Durum TEXT, yeni INTEGER, Tablet1 INTEGER, "
                           "Tablet2 INTEGER, Tablet3 INTEGER)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    line(QStringLiteral("201"), QStringLiteral("Satış"));

    run(QStringLiteral("2"));
    EXPECT_EQ(valueOf(shared(), QStringLiteral("Select Durum & yeni & Tablet1 & Tablet2 & Tablet3 From Datam "
                                               "Where DigerId='201'"))
                  .toString(),
              QStringLiteral("Satış0101"));
    EXPECT_EQ(tabletMarks(QStringLiteral("201")), QStringLiteral("0X"));
}

TEST_F(JournalUploadTest, ASharedJournalThatIsNoDatabaseMarksNoLine)
{
    QFile junk(shared());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, but long enough to be read as one................................");
    junk.close();
    line(QStringLiteral("101"), QStringLiteral("Satış"));

    transfer::JournalUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
    EXPECT_FALSE(upload.run());
    EXPECT_EQ(tabletMarks(QStringLiteral("101")), QStringLiteral("1"));
}

// A line whose DigerId the shared journal holds, with no key of this tablet's for it there. Only a row that is the
// line itself (its customer, product, time and kind), which a run of an earlier version that kept no keys copied
// before it died, has the line marked. A row of another line under the identifier (another tablet drew the same
// number), or only the central side's rows for such a line, leave the line neither copied nor marked, and said with
// its DigerId: marked, the sale would be lost without a word.
struct HeldIdentifier
{
    const char *name;
    QStringList rows; // "CariKod|StokKod|Tarih|Durum" of the shared rows under the line's DigerId
    bool marked;
};

void PrintTo(const HeldIdentifier &held, std::ostream *os)
{
    *os << held.name;
}

class JournalUploadHeldIdentifier : public JournalUploadTest, public ::testing::WithParamInterface<HeldIdentifier>
{
};

TEST_P(JournalUploadHeldIdentifier, OnlyTheLineItselfHasItMarked)
{
    const QString id = QStringLiteral("1000000001");
    company(true);
    for (const QString &row : GetParam().rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        db::Database(shared()).Execute(QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, "
                                                      "Tutar, Tablet2) VALUES (?, ?, ?, ?, ?, 140, 1)"),
                                       {id, f.at(0), f.at(1), f.at(2), f.at(3)});
    }
    tablet(QStringLiteral("Tablet.mdb"),
           QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Tarih, Durum, Tutar, yeni) "
                          "VALUES (?, 'C1', 'P1', '2026-12-13 10:15:30', 'Satış', 140, 1)"),
           {id});

    transfer::JournalUpload upload(paths(), transfer::Terminal(QStringLiteral("1")));
    EXPECT_TRUE(upload.run());
    EXPECT_EQ(valueOf(shared(), QStringLiteral("Select Count(*) From Datam")).toInt(), GetParam().rows.size());
    if (GetParam().marked) {
        EXPECT_EQ(tabletMarks(id), QStringLiteral("0X"));
        EXPECT_EQ(upload.failures().message(), QString());
    } else {
        EXPECT_EQ(tabletMarks(id), QStringLiteral("1"));
        EXPECT_TRUE(upload.failures().message().contains(QStringLiteral(
            "'1000000001' Numaralı Satır Gönderilmedi, Ortak Günlükte Bu Numarayla Başka Bir Satır Var")))
            << upload.failures().message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JournalUploadHeldIdentifier,
    ::testing::Values(
        HeldIdentifier{"TheLineItself", {QStringLiteral("C1|P1|2026-12-13 10:15:30|Satış")}, true},
        HeldIdentifier{"TheLineAndACorrectionOfIt",
                       {QStringLiteral("C1|P1|2026-12-13 10:15:30|Düzelt"),
                        QStringLiteral("C1|P1|2026-12-13 10:15:30|Satış")},
                       true},
        HeldIdentifier{"AnotherTabletsLine", {QStringLiteral("C2|P4|2026-11-02 09:00:00|Satış")}, false},
        HeldIdentifier{"TheSameSaleASecondLater", {QStringLiteral("C1|P1|2026-12-13 10:15:31|Satış")}, false},
        HeldIdentifier{"OnlyTheDeletionOfALine", {QStringLiteral("C1|Satır Sil|2026-12-14 08:00:00|Satış")}, false}),
    [](const ::testing::TestParamInfo<HeldIdentifier> &info) { return std::string(info.param.name); });

// Temporaries of killed runs are removed by every run, whether it makes the shared journal or finds it made: this
// machine's at once when their process is gone; another machine's (another boot id) and the untagged names of
// earlier versions only once unwritten for ten minutes, since another tablet may be writing one right now.
TEST_F(JournalUploadTest, AKilledRunsTemporaryJournalIsRemovedByTheNextRun)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QString dead = QString::number(child);
    const QString live = QString::number(::getppid());
    const QString own = transfer::ShareTemporary::bootId();
    const QString foreign = QStringLiteral("0f0f0f0f-1111-2222-3333-444455556666");
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-2 * transfer::ShareTemporary::kStaleAfterSeconds);
    struct Case
    {
        QString name; // beside the shared journal; "%1" is its file name
        bool aged;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("%1.") + own + u'.' + dead + QStringLiteral(".new"), false, true},
        {QStringLiteral("%1.") + own + u'.' + dead + QStringLiteral(".new-journal"), false, true},
        {QStringLiteral("%1.") + own + u'.' + live + QStringLiteral(".new"), true, false},
        {QStringLiteral("%1.") + foreign + u'.' + dead + QStringLiteral(".new"), false, false},
        {QStringLiteral("%1.") + foreign + u'.' + live + QStringLiteral(".new"), true, true},
        {QStringLiteral("%1.") + dead + QStringLiteral(".new"), true, true},
        {QStringLiteral("%1.") + dead + QStringLiteral(".new-journal"), true, true},
        {QStringLiteral(".%1.") + dead + QStringLiteral(".new.k3x9q.tmp"), true, true},
        {QStringLiteral(".%1.") + dead + QStringLiteral(".new.k3x9q.tmp-journal"), true, true},
        {QStringLiteral("%1.") + live + QStringLiteral(".new"), false, false},
        {QStringLiteral("%1.") + dead + QStringLiteral(".part"), true, false},
    };
    for (const bool journalThere : {false, true}) {
        SCOPED_TRACE(journalThere ? "the shared journal was there" : "the run makes the shared journal");
        QFile::remove(shared());
        if (journalThere)
            run(QStringLiteral("2"));
        QStringList names;
        for (const Case &c : cases) {
            const QString name = centralFolder() + u'/' + c.name.arg(QStringLiteral("Tablet.mdb"));
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("half-made copy");
            file.close();
            // Aged after the write, which the close would otherwise date now.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (c.aged) {
                ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
            }
            file.close();
            names << name;
        }
        const QString id = journalThere ? QStringLiteral("102") : QStringLiteral("101");
        line(id, QStringLiteral("Satış"));
        run(QStringLiteral("1"));
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(QFileInfo::exists(names[qsizetype(i)]), !cases[i].removed) << names[qsizetype(i)].toStdString();
        EXPECT_EQ(sharedRow(id).left(5), QStringLiteral("Satış"));
        // The run's own temporary is gone and left no journal: only the cases' files lie beside the shared journal.
        QStringList left =
            QDir(centralFolder()).entryList({QStringLiteral("*Tablet.mdb.*")}, QDir::Files | QDir::Hidden);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (!cases[i].removed)
                left.removeOne(QFileInfo(names[qsizetype(i)]).fileName());
        }
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        for (const QString &name : names)
            QFile::remove(name);
    }
}

} // namespace
