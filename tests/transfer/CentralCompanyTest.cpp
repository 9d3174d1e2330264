/*
 * Checks the test company that the transfer tests run against, so that a failure there can be told
 * from a failure of the transfer itself. One test looks at the files the company consists of, the
 * other plays the central program's part step by step and reads the result back from the
 * databases. Both work on a company built with the exchange journal.
 */
#include "TransferFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class CentralCompanyTest : public TransferFixture
{
};

TEST_F(CentralCompanyTest, BuildsTheCompanyFilesALayoutFileAndTheExchangeJournal)
{
    const CentralCompany &firm = company(true);
    // "01" is a prefix of the file name, not a folder: the first path ends in "/01Cari.mdb". The
    // exchange journal below has no such prefix.
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "SeriNo.mdb", "Fatura.mdb", "Plasiyer.mdb"})
        EXPECT_TRUE(QFileInfo::exists(centralFolder() + QStringLiteral("/01") + QString::fromLatin1(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(centralFolder() + QStringLiteral("/Tablet.mdb")));
    QFile layout(firm.file(QStringLiteral("FatSatir.Dat")));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    // A run of commas and line ends counts as one separator, so a CRLF or a closing line end adds
    // no empty value to the count.
    static const QRegularExpression separators(QStringLiteral("[,\\r\\n]+"));
    const QStringList values = QString::fromLatin1(layout.readAll()).split(separators, Qt::SkipEmptyParts);
    EXPECT_EQ(values.size(), 4 + 2 * 47); // four leading values, then top and left of 47 positions
}

TEST_F(CentralCompanyTest, PlaysTheCentralDuties)
{
    const CentralCompany &firm = company(true);
    firm.addCustomer(QStringLiteral("C1"), QStringLiteral("Bir"), 10, 0);
    firm.addMovementForTablet(QStringLiteral("C1"), 0, 30, QStringLiteral("3000000007"));
    const QString cari = firm.file(QStringLiteral("Cari.mdb"));
    // The card opens with 10 in debit and the movement credits 30, so the balance is 20, kept
    // without a sign; Hesap names the credit side.
    EXPECT_EQ(valueOf(cari, QStringLiteral("Select Bakiye From CariKartlar Where CariKod='C1'")).toDouble(), 20);
    EXPECT_EQ(valueOf(cari, QStringLiteral("Select Hesap From CariKartlar Where CariKod='C1'")).toString(),
              QStringLiteral("Alacak"));
    EXPECT_EQ(valueOf(cari, QStringLiteral("Select Count(*) From CariHareket Where Yeni=1 And Server=1 And "
                                           "SeriNoDiger='3000000007' And Bakiye=20"))
                  .toInt(),
              1);

    firm.addExchangeRow(QStringLiteral("3000000001"), QStringLiteral("Satır Sil"), QString(), {2, 7});
    const QString exchange = firm.exchangeFile(QStringLiteral("Tablet.mdb"));
    // Tablets 2 and 7 are flagged with 1 each; adding Tablet1 shows that a tablet not in the list
    // holds 0.
    EXPECT_EQ(valueOf(exchange, QStringLiteral("Select Tablet2 + Tablet7 + Tablet1 From Datam")).toInt(), 2);
    firm.clearAbsentTablets({1, 2, 3, 4, 5});
    // 7 is not among the tablets passed as present, so its flag goes and the sum falls from 2 to
    // 1.
    EXPECT_EQ(valueOf(exchange, QStringLiteral("Select Tablet2 + Tablet7 From Datam")).toInt(), 1);

    firm.execute(QStringLiteral("Plasiyer.mdb"),
                 QStringLiteral("INSERT INTO Plasiyer (Plasiyer, Yeni) VALUES ('Dorvika3', 1)"));
    firm.markStagedRows(QStringLiteral("Dorvika3"));
    EXPECT_EQ(
        valueOf(firm.file(QStringLiteral("Plasiyer.mdb")), QStringLiteral("Select Guncel From Plasiyer")).toString(),
        QStringLiteral("OK"));

    // An empty file is enough here, as only its presence counts.
    QFile archive(firm.exchangeFile(QStringLiteral("Tablet.rar")));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.close();
    EXPECT_TRUE(firm.takeArchive());
    // The first call has removed the archive, so the second finds none.
    EXPECT_FALSE(firm.takeArchive());
}

} // namespace
