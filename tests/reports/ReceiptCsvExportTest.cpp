/*
 * Exports the selected journal lines of a receipt as a CSV file from the started program and
 * checks the effects that belong together: the file in the home folder, the mark in each line's
 * Sube column and the current receipt number. printed() fills the databases and points the data
 * controls at them, and each test then calls ExportReceiptCsv directly. The export is all or
 * nothing: a failure on one line leaves neither file nor marks. A successful upload removes the
 * local file, while a failed one, or having no server, leaves it in place.
 */
#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/net/Inet.h"
#include "platform/ui/MessageService.h"
#include "reports/PrintSteps.h"
#include "shell/ConnectionModes.h"
#include "support/TestFtpServer.h"
#include "window/Form1.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace {

// The started program on terminal 3 in FTP mode with the customer C0042 current and three journal lines of
// theirs selected in HareketData, as a one-day print leaves them: a sale, a cash collection and a line without a
// price. The receipt number is 000042.
class ReceiptCsvExportTest : public ActivatedFixture
{
public:
    // The rows go in before the record sources are set and read, because the controls hold what
    // their query found at that moment. The fourth row belongs to another customer and must be
    // neither exported nor marked.
    window::Form1 &printed()
    {
        window::Form1 &f = start();
        sql(journal(),
            "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, StokAd, Sube) VALUES "
            "('1', 'ÇİLEK', '2026-12-14 09:00:00', 'C0042', 10, 2.5, 25, 'Çilek', ''),"
            "('2', '=100', '2026-12-14 09:05:00', 'C0042', 0, 0, 0, 'Nakit Tahsilat', ''),"
            "('3', 'ARMUT', '2026-12-14 09:10:00', 'C0042', NULL, 1, 7.5, 'Armut', ''),"
            "('4', 'ELMA', '2026-12-14 09:10:00', 'K9', 1, 1, 1, 'Elma', '')");
        sql(dataFolder() + "/Cari.mdb", "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('C0042', 'Kemal')");
        f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='C0042'"));
        common::BofEof(*f.CariData);
        f.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih"),
                                       {QStringLiteral("C0042")});
        common::BofEof(*f.HareketData);
        f.FtpVar->setChecked(true);
        f.CurrentReceiptNo = QStringLiteral("000042");
        return f;
    }
    QString journal() const { return dataFolder() + "/Tablet.mdb"; }
    // The name is the terminal number in two digits, 03, followed by the receipt number, 000042.
    QString csv() const { return QDir::home().filePath(QStringLiteral("03000042.csv")); }
    // Joins the marks in DigerId order without a separator. An unmarked line adds nothing, so
    // "xxx" from four rows means that three are marked and the other customer's is not.
    QString marks() const
    {
        return sqlValue(journal(), "SELECT group_concat(Sube, '') FROM (SELECT Sube FROM Datam ORDER BY DigerId)")
            .toString();
    }
    // A file that cannot be opened gives a text of its own, so it is not mistaken for an empty
    // file.
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Written as bytes so that the encoding itself is compared: C7 and DD are Ç and İ in code page
    // 1254. After the code come quantity, price and amount, with a decimal comma. A missing price
    // is an empty field, while a price of zero is "0". The time in the first line is not that of
    // any journal line.
    static QByteArray expected()
    {
        return QByteArray("\"C0042\",#2026-12-14 09:30:00#\r\n"
                          "\"\xC7\xDDLEK\",\"2,5\",\"10\",\"25\"\r\n"
                          "\"=100\",\"0\",\"0\",\"0\"\r\n"
                          "\"ARMUT\",\"1\",\"\",\"7,5\"\r\n");
    }
};

TEST_F(ReceiptCsvExportTest, WritesTheReceiptInCodePage1254AndMarksEveryLineOnce)
{
    window::Form1 &f = printed();
    // The first argument is 1 for a one-day print and 2 for one of all lines; the second is the
    // mark the first line already carried.
    f.printSteps().ExportReceiptCsv(1, QString());
    // No FTP server is set, so the file stays for sending by hand.
    EXPECT_EQ(bytes(csv()), expected());
    EXPECT_EQ(marks(), QStringLiteral("xxx"));
    EXPECT_TRUE(f.CurrentReceiptNo.isEmpty());
}

TEST_F(ReceiptCsvExportTest, ExportsNothingWhenItIsNotItsTurn)
{
    // Each case differs in one value from a call that would export, so that value alone must stop
    // it. The receipt number becomes part of the file name, hence digits only.
    const struct
    {
        const char *name;
        bool ftp;
        int index;
        const char *firstMark;
        const char *receiptNo;
    } cases[] = {
        {"ftp mode off", false, 1, "", "000042"},
        {"all-lines print", true, 2, "", "000042"},
        {"first line sent before", true, 1, "x", "000042"},
        {"receipt number not digits", true, 1, "", "../42"},
    };
    // One form serves all the cases, which works because none of them may change the journal or
    // leave a file.
    window::Form1 &f = printed();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f.FtpVar->setChecked(c.ftp);
        f.CurrentReceiptNo = QString::fromLatin1(c.receiptNo);
        f.printSteps().ExportReceiptCsv(c.index, QString::fromLatin1(c.firstMark));
        EXPECT_TRUE(QDir::home().entryList({QStringLiteral("*.csv")}, QDir::Files).isEmpty());
        EXPECT_EQ(marks(), QString());
    }
}

TEST_F(ReceiptCsvExportTest, AFailureAfterTheSecondLineLeavesNoFileAndNoMark)
{
    window::Form1 &f = printed();
    // The trigger refuses the mark on the third line, after two lines have been marked, so those
    // two marks have to be undone again.
    sql(journal(), "CREATE TRIGGER refuse_third BEFORE UPDATE OF Sube ON Datam WHEN old.DigerId = '3' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    f.printSteps().ExportReceiptCsv(1, QString());
    EXPECT_EQ(bytes(csv()), QByteArray("<missing>"));
    // Also looks for hidden files and longer names, so a half-written temporary file would be
    // found.
    EXPECT_TRUE(QDir::home()
                    .entryList({QStringLiteral("*.csv*"), QStringLiteral(".*csv*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_EQ(marks(), QString());
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(ReceiptCsvExportTest, UploadsToTheTabletsFolderAndKeepsTheFileWhenTheFolderIsMissing)
{
    const QString root = home().file(QStringLiteral("ftp"));
    // The server's folder lies below inetpub, while FtpFolder names it without that part: /sube3
    // stands for inetpub/sube3.
    QDir().mkpath(root + "/inetpub/sube3");
    TestFtpServer server(root, {{"kasa", "k", TestFtpServer::kReadWrite}});
    window::Form1 &f = printed();
    // Replaces the connection check with one that succeeds, so the export goes on to the test
    // server whatever network the machine has.
    f.connectionModes().setConnectionCheck([] { return true; });
    f.Inet1->setURL(server.address());
    f.Inet1->setUserName(QStringLiteral("kasa"));
    f.Inet1->setPassword(QStringLiteral("k"));
    f.Inet1->setTimeouts(5, 5);
    f.FtpFolder = QStringLiteral("/sube3");

    f.printSteps().ExportReceiptCsv(1, QString());
    EXPECT_EQ(bytes(root + "/inetpub/sube3/03000042.csv"), expected());
    EXPECT_FALSE(QFile::exists(csv()));
    EXPECT_EQ(marks(), QStringLiteral("xxx"));

    // The first export marked the lines and cleared the receipt number, so both are set up again.
    // The new number also gives the second file its own name.
    sql(journal(), "UPDATE Datam SET Sube = ''");
    f.CurrentReceiptNo = QStringLiteral("000043");
    f.FtpFolder = QStringLiteral("/yok");
    // The answer has to be waiting before the export runs, because the message comes up during
    // that call.
    messages().answer(ui::vbOK);
    f.printSteps().ExportReceiptCsv(1, QString());
    EXPECT_EQ(messages().prompts(), QStringList{QStringLiteral("Veri Gitmedi")});
    EXPECT_TRUE(QFile::exists(QDir::home().filePath(QStringLiteral("03000043.csv"))));
}

} // namespace
