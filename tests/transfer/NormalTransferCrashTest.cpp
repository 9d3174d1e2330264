#include "TransferFixture.h"

#include "support/SelfProcess.h"
#include "platform/db/WriteObserver.h"
#include "transfer/InvoiceUpload.h"
#include "transfer/JournalDownload.h"
#include "transfer/JournalUpload.h"
#include "transfer/RowBatch.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <stdexcept>

namespace {

const char *kFolder = "VR_NORMAL_CRASH_FOLDER";
const char *kAt = "VR_NORMAL_CRASH_AT";

// Terminal 1's journal and invoice uploads, then its download.
void uploadThenDownload(const QString &folder)
{
    const transfer::TransferPaths paths = TransferFixture::pathsUnder(folder);
    transfer::JournalUpload(paths, QStringLiteral("Tablet1")).run();
    transfer::InvoiceUpload(paths).run();
    transfer::JournalDownload(paths, QStringLiteral("1")).run();
}

TEST(NormalTransferCrashChild, DiesAtTheNthWrite)
{
    const QString folder = qEnvironmentVariable(kFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    TransferFixture::dieAtWrite(qEnvironmentVariableIntValue(kAt));
    uploadThenDownload(folder);
}

// The rows one side has and the other lacks, readable in a failure message.
QString difference(const QStringList &actual, const QStringList &expected)
{
    QStringList out;
    for (const QString &row : actual)
        if (!expected.contains(row))
            out << QStringLiteral("+ ") + row;
    for (const QString &row : expected)
        if (!actual.contains(row))
            out << QStringLiteral("- ") + row;
    return out.join(QLatin1Char('\n'));
}

class NormalTransferCrashTest : public TransferFixture
{
protected:
    // New journal lines and an invoice on the tablet; rows of every kind for it in the shared journal; central
    // movements entered for the tablets, and cards.
    void buildBase()
    {
        seedTablet();
        const CentralCompany &central = company(true);
        const QString line = QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni) "
                                            "VALUES (?, 'P1', ?, ?, ?)");
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("1'01"), QStringLiteral("Satış"), 10, 1});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("102"), QStringLiteral("Nakit"), 5, 1});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("100"), QStringLiteral("Satış"), 100, 0});
        tablet(QStringLiteral("Tablet.mdb"), line, {QStringLiteral("099"), QStringLiteral("Satış"), 1, 0});
        tablet(QStringLiteral("Fatura.mdb"), QStringLiteral("INSERT INTO Faturalar (FaturaNo, Yeni) VALUES ('F1', 1)"));
        for (const char *product : {"P1", "P2"})
            tablet(QStringLiteral("Fatura.mdb"),
                   QStringLiteral("INSERT INTO FatHareket (FatHarNo, FatStok, Yeni) VALUES ('F1', ?, 1)"),
                   {QString::fromLatin1(product)});
        central.addExchangeRow(QStringLiteral("099"), QStringLiteral("Satır Sil"), {}, {1});
        central.addExchangeRow(QStringLiteral("100"), {}, QStringLiteral("Düzelt"), {1}, 40);
        central.addExchangeRow(QStringLiteral("2'01"), QStringLiteral("P1"), QStringLiteral("Satış"), {1, 3}, 7);
        central.addExchangeRow(QStringLiteral("202"), {}, QStringLiteral("Borç"), {1, 2});
        central.addExchangeRow(QStringLiteral("000"), QStringLiteral("P1"), QStringLiteral("Satış"), {});
        central.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), 50, 0);
        central.addCustomer(QStringLiteral("C'2"), QStringLiteral("İki"));
        central.addProduct(QStringLiteral("P1"), QStringLiteral("Bir"), 10, 4);
        central.addMovementForTablet(QStringLiteral("C1"), 0, 25, QStringLiteral("2'01"));
        central.execute(QStringLiteral("Cari.mdb"),
                        QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                       "VALUES ('C1', 30, 'M1', 1, 1)"));
    }

    static QStringList snapshot(const QString &folder)
    {
        const transfer::TransferPaths paths = pathsUnder(folder);
        const std::pair<const char *, const char *> tables[] = {
            {"Tablet.mdb", "Datam"},      {"Cari.mdb", "CariKartlar"},  {"Cari.mdb", "CariHareket"},
            {"Stok.mdb", "StokKartlar"},  {"Stok.mdb", "StokHareket"},  {"Fatura.mdb", "Faturalar"},
            {"Fatura.mdb", "FatHareket"},
        };
        QStringList all;
        for (const auto kind : {transfer::PathKind::LocalFile, transfer::PathKind::CompanyFile}) {
            for (const auto &[file, table] : tables) {
                const QString name = QString::fromLatin1(file);
                if (kind == transfer::PathKind::CompanyFile && name == QLatin1String("Tablet.mdb"))
                    continue;
                const QString path = transfer::transferPath(kind, paths, name);
                for (const QString &row : rowsOf(path, QString::fromLatin1(table)))
                    all << path.section(QLatin1Char('/'), -1) + QLatin1Char(':') + QString::fromLatin1(table) +
                               QLatin1Char(':') + row;
            }
        }
        for (const QString &row :
             rowsOf(transfer::transferPath(transfer::PathKind::ExchangeFile, paths, QStringLiteral("Tablet.mdb")),
                    QStringLiteral("Datam")))
            all << QStringLiteral("shared:") + row;
        return all;
    }

    // The files after one uninterrupted run, and the number of writes it made.
    QStringList cleanRun(const QString &work, int &writes)
    {
        const QString clean = work + QStringLiteral("/clean");
        copyTree(home.path(), clean);
        writes = 0;
        db::setWriteObserver([&] { ++writes; });
        uploadThenDownload(clean);
        db::setWriteObserver({});
        return snapshot(clean);
    }
};

// Killed at any write, then run again: every file as after one clean run. Each tablet change commits with its
// central or shared counterpart, so no line is sent twice, no correction taken off twice, no row lost.
TEST_F(NormalTransferCrashTest, AKillAtAnyWriteThenARerunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = cleanRun(work.path(), writes);
    ASSERT_GT(writes, 15);
    // The clean run did what it should: the correction taken off once, the purged row gone.
    ASSERT_TRUE(expected.filter(QStringLiteral("shared:000")).isEmpty());

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("kill%1").arg(n));
        copyTree(home.path(), folder);
        auto child = startSelf(QStringLiteral("NormalTransferCrashChild.DiesAtTheNthWrite"),
                               {{QString::fromLatin1(kFolder), folder}, {QString::fromLatin1(kAt), QString::number(n)}});
        ASSERT_TRUE(child->waitForFinished(60000)) << "write " << n;
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit) << "write " << n;
        uploadThenDownload(folder);
        EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string()) << "killed at write " << n << " of " << writes;
    }
}

// A row refused at any write rolls back alone and the run goes on; a second run takes it, and every file then
// equals one clean run.
TEST_F(NormalTransferCrashTest, AFailureAtAnyWriteThenASecondRunEqualsACleanRun)
{
    buildBase();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    int writes = 0;
    const QStringList expected = cleanRun(work.path(), writes);

    for (int n = 1; n <= writes; ++n) {
        const QString folder = work.filePath(QStringLiteral("fail%1").arg(n));
        copyTree(home.path(), folder);
        int counted = 0;
        bool failed = false;
        db::setWriteObserver([&] { ++counted; });
        transfer::RowBatch::setRowCheck([&] {
            if (!failed && counted >= n) {
                failed = true;
                throw std::runtime_error("refused");
            }
        });
        uploadThenDownload(folder);
        transfer::RowBatch::setRowCheck({});
        db::setWriteObserver({});
        EXPECT_TRUE(failed) << "write " << n;
        uploadThenDownload(folder);
        EXPECT_EQ(difference(snapshot(folder), expected).toStdString(), std::string()) << "failed at write " << n << " of " << writes;
    }
}

} // namespace
