/*
 * Checks the salesman upload in two ways: the mapping of a line's kind as a plain function call,
 * and the two transfers against real database files. The file-based tests write rows flagged new
 * into the tablet's files, run stageLines() or sendCards(), then read both sides back. The company
 * side shows what arrived, and the tablet side shows that the new flag was cleared. That flag
 * decides what a later run takes, so several tests run a second upload with a fresh object.
 */
#include "transfer/routines/SalesmanUpload.h"

#include "SalesmanUploadFixture.h"

namespace {

using transfer::SalesmanUpload;

// The match is exact: "Nakit" and "Çek" become "Satış", while lower-case "nakit" and "çek" pass
// through unchanged, as does any kind that is not a payment.
TEST(SalesmanStagedKind, PaymentKindsAndTheEmptyKindAreStagedAsSales)
{
    // Each pair holds the tablet's kind and the staged one. The empty string and Null are separate
    // cases: the first becomes "Satış", the second stays Null.
    const std::pair<QVariant, QVariant> cases[] = {
        {QStringLiteral("Nakit"), QStringLiteral("Satış")},
        {QStringLiteral("K.Kartı"), QStringLiteral("Satış")},
        {QStringLiteral("Senet"), QStringLiteral("Satış")},
        {QStringLiteral("Çek"), QStringLiteral("Satış")},
        {QString(""), QStringLiteral("Satış")},
        {QStringLiteral("Satış"), QStringLiteral("Satış")},
        {QStringLiteral("İade"), QStringLiteral("İade")},
        {QStringLiteral("Iptal"), QStringLiteral("Iptal")},
        {QStringLiteral("Düzelt"), QStringLiteral("Düzelt")},
        {QStringLiteral("nakit"), QStringLiteral("nakit")},
        {QStringLiteral("çek"), QStringLiteral("çek")},
        {QVariant(), QVariant()},
    };
    for (const auto &[kind, expected] : cases) {
        const QVariant got = SalesmanUpload::stagedKind(kind);
        // Null is compared on its own because toString() gives an empty string for a Null variant,
        // so the text check below could not tell Null from "".
        EXPECT_EQ(got.isNull(), expected.isNull()) << kind.toString().toStdString();
        EXPECT_EQ(got.toString(), expected.toString()) << kind.toString().toStdString();
    }
}

// Every new line is staged field by field with this salesman's code and Guncel left pending, whatever its kind;
// the line is then flagged sent, its transfer mark untouched. A line already sent stays behind.
TEST_F(SalesmanUploadTest, EachNewLineIsStagedByTheMapAndFlaggedSent)
{
    seedTablet();
    company();
    // The apostrophe in the id shows that a key needing quoting in SQL text is staged and flagged
    // like any other.
    line(QStringLiteral("3'001"), QStringLiteral("Nakit"));
    line(QStringLiteral("3002"), QStringLiteral("Iptal"));
    line(QStringLiteral("3003"), QString(""));
    line(QStringLiteral("3004"), QVariant());
    // The only line with yeni 0, so five lines are on the tablet and four are staged.
    line(QStringLiteral("3005"), QStringLiteral("Satış"), 0);

    SalesmanUpload upload(paths(), transfer::Terminal(QStringLiteral("3")));
    upload.stageLines();
    EXPECT_EQ(upload.linesStaged(), 4);
    EXPECT_EQ(upload.rowsFailed(), 0);

    // The kind and the id differ from line to line and are left out here, which makes the four
    // rows identical and their order irrelevant. Plasiyer3 carries the 3 of the terminal given to
    // the upload.
    EXPECT_EQ(rowsOf(staging(), QStringLiteral("Plasiyer"), {QStringLiteral("durum"), QStringLiteral("Diger")}),
              QStringList(4, QStringLiteral("C'1|P1|O'Ren|Nakit Tahsilat|2.5|4|10|2026-03-05T14:30:00.000|3|Ad|1|"
                                            "Plasiyer3|Nakit Tahsilat|1.25|")));
    EXPECT_EQ(staged(QStringLiteral("durum"), QStringLiteral("3'001")).toString(), QStringLiteral("Satış"));
    EXPECT_EQ(staged(QStringLiteral("durum"), QStringLiteral("3002")).toString(), QStringLiteral("Iptal"));
    EXPECT_EQ(staged(QStringLiteral("durum"), QStringLiteral("3003")).toString(), QStringLiteral("Satış"));
    // A missing row would read as Null too; the four rows compared above show that this line was
    // staged.
    EXPECT_TRUE(staged(QStringLiteral("durum"), QStringLiteral("3004")).isNull());
    // All five seeded lines, sent or not, still hold the 'x' that line() put into Sube.
    EXPECT_EQ(
        rowsOf(tabletFile(QStringLiteral("Tablet.mdb")), QStringLiteral("Datam")).filter(QStringLiteral("|x|")).size(),
        5);
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select Count(*) From Datam Where yeni=1"))
                  .toInt(),
              0);

    // A second upload finds nothing new.
    SalesmanUpload again(paths(), transfer::Terminal(QStringLiteral("3")));
    // With every yeni at 0 the count stays at 4; staging the lines again would make it 8.
    again.stageLines();
    EXPECT_EQ(valueOf(staging(), QStringLiteral("Select Count(*) From Plasiyer")).toInt(), 4);
}

// A new card arrives with zero totals and "Borç" whatever it had on the tablet, and no code is looked up first.
TEST_F(SalesmanUploadTest, ANewCustomerArrivesAtZero)
{
    seedTablet();
    company();
    // The tablet's figures agree with each other, 100 - 20 = 80, so the zeros expected below
    // cannot come from the card itself.
    const QString card = QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap, "
                                        "Gurup, yeni) VALUES (?, 'Yeni Müşteri', 100, 20, 80, 'Borç', '', ?)");
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("N'1"), 1});
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("OLD"), 0});

    SalesmanUpload upload(paths(), transfer::Terminal(QStringLiteral("3")));
    upload.sendCards();
    EXPECT_EQ(upload.cardsSent(), 1);
    const QString central = company().file(QStringLiteral("Cari.mdb"));
    // One joined string checks the whole card: 100, 20 and 80 have become 0, and the last 0 says
    // it is not flagged new at the company.
    EXPECT_EQ(valueOf(central,
                      QStringLiteral("Select Unvan & '|' & Borc & '|' & Alacak & '|' & Bakiye & '|' & Hesap "
                                     "& '|' & Yeni From CariKartlar Where CariKod=?"),
                      {QStringLiteral("N'1")})
                  .toString(),
              QStringLiteral("Yeni Müşteri|0|0|0|Borç|0"));
    // A Null answer means there is no such row: a card with yeni 0 is not sent.
    EXPECT_TRUE(valueOf(central, QStringLiteral("Select CariKod From CariKartlar Where CariKod='OLD'")).isNull());
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                      QStringLiteral("Select Count(*) From CariKartlar Where yeni=1"))
                  .toInt(),
              0);
}

// The company's record of a card it took lives only until the tablet's mark is done: after the company deleted the
// card, the same code made again on the tablet is sent again, and no record is left behind.
TEST_F(SalesmanUploadTest, ACardMadeAgainAfterTheCompanyDeletedItIsSentAgain)
{
    seedTablet();
    company();
    const QString card = QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, yeni) VALUES ('N1', ?, 1)");
    // Reads the company's file afresh on each call. Both cards share the code N1, so only the
    // title tells which of them arrived.
    const auto centralTitle = [&] {
        return valueOf(company().file(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select Unvan From CariKartlar Where CariKod='N1'"));
    };
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("İlk")});
    SalesmanUpload(paths(), transfer::Terminal(QStringLiteral("3"))).sendCards();
    EXPECT_EQ(centralTitle().toString(), QStringLiteral("İlk"));

    // The card goes from both sides, so "İkinci" can reach the company only through the second
    // sendCards().
    company().execute(QStringLiteral("Cari.mdb"), QStringLiteral("DELETE FROM CariKartlar WHERE CariKod='N1'"));
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("DELETE FROM CariKartlar WHERE CariKod='N1'"));
    tablet(QStringLiteral("Cari.mdb"), card, {QStringLiteral("İkinci")});
    SalesmanUpload(paths(), transfer::Terminal(QStringLiteral("3"))).sendCards();
    EXPECT_EQ(centralTitle().toString(), QStringLiteral("İkinci"));
    EXPECT_EQ(leftRecords(home.path()), QStringList());
}

} // namespace
