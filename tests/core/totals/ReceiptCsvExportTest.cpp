#include "core/totals/ReceiptCsvExport.h"

#include "platform/db/database/Database.h"
#include "platform/vb/Codepage1254.h"
#include "support/DataFiles.h"
#include "support/GoldenFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A small journal on terminal 03: three lines of the customer C0042 in date order (a Turkish product code, a
// collection, a Null price) and one line of another customer, none of them exported yet; receipt 000042.
class ReceiptCsv : public ::testing::Test
{
public:
    ReceiptCsv()
    {
        copyTemplateFile(QStringLiteral("Tablet.mdb"), journal());
        db::Database data(journal());
        const QString insert = QStringLiteral("Insert Into Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, "
                                              "Tutar, StokAd, Sube) Values (?, ?, ?, ?, ?, ?, ?, ?, '')");
        const QDate day(2026, 12, 14);
        data.Execute(insert, {QStringLiteral("1"), QStringLiteral("ÇİLEK"), QDateTime(day, QTime(9, 0)),
                              QStringLiteral("C0042"), 10, 2.5, 25, QStringLiteral("Çilek")});
        data.Execute(insert, {QStringLiteral("2"), QStringLiteral("=100"), QDateTime(day, QTime(9, 5)),
                              QStringLiteral("C0042"), 0, 0, 0, QStringLiteral("Nakit Tahsilat")});
        data.Execute(insert, {QStringLiteral("3"), QStringLiteral("ARMUT"), QDateTime(day, QTime(9, 10)),
                              QStringLiteral("C0042"), QVariant(), 1, 7.5, QStringLiteral("Armut")});
        data.Execute(insert, {QStringLiteral("4"), QStringLiteral("ELMA"), QDateTime(day, QTime(9, 10)),
                              QStringLiteral("K9"), 1, 1, 1, QStringLiteral("Elma")});
        data.Close();
    }

    QString journal() const { return m_home.file(QStringLiteral("TabletData/Tablet.mdb")); }
    QString folder() const { return m_home.path(); }
    reports::ReceiptCsvRequest request() const
    {
        reports::ReceiptCsvRequest request;
        request.terminalNo = QStringLiteral("03");
        request.receiptNo = QStringLiteral("000042");
        request.customerCode = QStringLiteral("C0042");
        request.now = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
        request.journalFile = journal();
        request.linesSql = QStringLiteral("Select * From Datam Where CariKod=? Order By Tarih");
        request.linesParameters = {QStringLiteral("C0042")};
        request.folder = folder();
        return request;
    }
    // The transfer marks of the journal lines, in the order of their identifiers.
    QString marks() const
    {
        return sqlText(journal(), QStringLiteral("SELECT group_concat(DigerId || '=' || Sube, ' ') FROM "
                                                 "(SELECT * FROM Datam ORDER BY DigerId)"))
            .toString();
    }
    // Every file in the folder that could be a receipt file or a piece of one, hidden temporary names included.
    QStringList csvFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("*csv*")}, QDir::Files | QDir::Hidden);
    }

private:
    TempHome m_home;
};

} // namespace

// The header, the customer's lines in date order with a Turkish code, a collection and a Null price, in code page
// 1254 with CR LF.
TEST_F(ReceiptCsv, ExportOfAJournalMatchesItsGoldenFile)
{
    const QString name = reports::ReceiptCsvExport::write(request());
    EXPECT_EQ(name, QStringLiteral("03000042.csv"));
    QFile file(QDir(folder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(golden::matches(QStringLiteral("csv/receipt.csv"), file.readAll(), &vb::cp1254::decode));
    // Each exported line is marked once; the other customer's line is not.
    EXPECT_EQ(marks(), QStringLiteral("1=x 2=x 3=x 4="));
}

TEST_F(ReceiptCsv, AFailedMarkLeavesNoFileAndNoMark)
{
    runSql(journal(), QStringLiteral("CREATE TRIGGER refuse_third BEFORE UPDATE OF Sube ON Datam WHEN "
                                     "old.DigerId = '3' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(reports::ReceiptCsvExport::write(request()), reports::ReceiptCsvError);
    EXPECT_EQ(csvFiles(), QStringList());
    EXPECT_EQ(marks(), QStringLiteral("1= 2= 3= 4="));
}

TEST_F(ReceiptCsv, AJournalThatCannotBeReadLeavesNoFile)
{
    runSql(journal(), QStringLiteral("DROP TABLE Datam"));
    EXPECT_THROW(reports::ReceiptCsvExport::write(request()), reports::ReceiptCsvError);
    EXPECT_EQ(csvFiles(), QStringList());
}

// The receipt number also names the file on the central side: anything but digits is refused before a line is
// read or marked.
TEST_F(ReceiptCsv, OnlyDigitsNameTheFile)
{
    EXPECT_EQ(reports::ReceiptCsvExport::fileName(QStringLiteral("03"), QStringLiteral("000042")),
              QStringLiteral("03000042.csv"));
    EXPECT_EQ(reports::ReceiptCsvExport::fileName(QStringLiteral("09"), QString()), QStringLiteral("09.csv"));
    for (const char *number : {"../42", "00004a", "42 ", "-1"}) {
        SCOPED_TRACE(number);
        reports::ReceiptCsvRequest refused = request();
        refused.receiptNo = QString::fromLatin1(number);
        EXPECT_THROW(reports::ReceiptCsvExport::write(refused), reports::ReceiptCsvError);
        EXPECT_EQ(csvFiles(), QStringList());
        EXPECT_EQ(marks(), QStringLiteral("1= 2= 3= 4="));
    }
}
