/*
 * Checks what a salesman download leaves on the tablet and in the central staging table. Each test
 * prepares rows on one or both sides, runs the download once or twice, and compares the resulting
 * cards, movements, groups or journal lines with figures worked out by hand. Where a test runs it
 * twice, the second run must change nothing, since a row already taken may not post again. The
 * order of steps within one download shows as well: new customer cards arrive before the staged
 * rows are posted, new product cards after.
 */
#include "transfer/routines/SalesmanDownload.h"

#include "SalesmanDownloadFixture.h"

namespace {

TEST_F(SalesmanDownloadTest, CustomerCardsArriveWholeAndOnlySettledOnesTakeTheCentralBalance)
{
    const CentralCompany &central = company();
    central.addCustomer(QStringLiteral("N'EW"), QStringLiteral("Yeni Müşteri"), 70, 20, QStringLiteral("Esnaf"));
    // Sets yeni to 1 on the central card so that the 0 expected on the tablet proves the download
    // resets it instead of copying it.
    central.execute(QStringLiteral("Cari.mdb"),
                    QStringLiteral("UPDATE CariKartlar SET Adres1='Çarşı', yeni=1 WHERE CariKod='N''EW'"));
    // Every tablet card starts with Borc 10 and Alacak 10, so an untouched one still reads 10|10.
    // A takes the central totals, and 200 - 50 gives 150 on the Borç side. B gets 50 - 80, kept as
    // 30 without a sign and labelled Alacak. C, D and E keep their own figures: an empty balance
    // does not count as settled, and E is settled but central totals of 40 and 40 leave no balance
    // to hand over.
    struct Case
    {
        const char *code;
        QVariant bakiye; // the tablet card's, at Borc 10 Alacak 10
        // The central card's totals; its balance is their difference.
        double borc, alacak;
        const char *expected;
    };
    // clang-format off
    const Case cases[] = {
        {"A", 0.0, 200, 50, "200|50|150|Borç"},
        {"B", 0.0, 50, 80, "50|80|30|Alacak"},
        {"C", 5.0, 200, 50, "10|10|5|Borç"},          // not settled on the tablet
        {"D", QVariant(), 200, 50, "10|10||Borç"},     // empty balance
        {"E", 0.0, 40, 40, "10|10|0|Borç"},            // no central balance
    };
    // clang-format on
    for (const Case &c : cases) {
        tabletCustomer(QString::fromLatin1(c.code), 10.0, 10.0, c.bakiye);
        central.addCustomer(QString::fromLatin1(c.code), QStringLiteral("Merkez"), c.borc, c.alacak);
    }

    run();

    for (const Case &c : cases)
        EXPECT_EQ(card(QString::fromLatin1(c.code)), QString::fromUtf8(c.expected)) << c.code;
    EXPECT_EQ(valueOf(cari(), QStringLiteral("Select Unvan & '|' & Adres1 & '|' & Gurup & '|' & yeni & '|' & Borc "
                                             "From CariKartlar Where CariKod='N''EW'"))
                  .toString(),
              QStringLiteral("Yeni Müşteri|Çarşı|Esnaf|0|70"));
    // A settled card takes the figures only: the central title is Merkez, yet the tablet's own
    // title stays.
    EXPECT_EQ(valueOf(cari(), QStringLiteral("Select Unvan From CariKartlar Where CariKod='A'")).toString(),
              QStringLiteral("Tablet"));
}

TEST_F(SalesmanDownloadTest, GroupsTheTabletLacksArriveButNotTheSalesmanGroups)
{
    const CentralCompany &central = company();
    const QString customerFile = QStringLiteral("Cari.mdb");
    // Toptan, Eleman, Top, the empty name and the null one must stay behind, while Toptancı and
    // toptan arrive. The exclusion therefore heeds letter case and does not catch longer names
    // that merely begin with an excluded one.
    for (const QVariant &name :
         {QVariant(QStringLiteral("Toptan")), QVariant(QStringLiteral("Eleman")), QVariant(QStringLiteral("Top")),
          QVariant(QString()), QVariant(), QVariant(QStringLiteral("Toptancı")), QVariant(QStringLiteral("toptan")),
          QVariant(QStringLiteral("O'Brien")), QVariant(QStringLiteral("Esnaf"))})
        central.addGroup(customerFile, name);
    // The tablet holds this group in capitals, so the central Esnaf must be recognised as present;
    // unlike the exclusion, this match ignores case.
    tablet(customerFile, QStringLiteral("INSERT INTO Gurup (Gurup) VALUES ('ESNAF')"));
    for (const QVariant &name : {QVariant(QStringLiteral("Toptan")), QVariant(QStringLiteral("Ürün'A")), QVariant()})
        central.addGroup(QStringLiteral("Stok.mdb"), name);

    run();
    // The second run finds the groups it added before and must not add them again.
    run();

    // The expected names are in sorted order, not in the order they were added. Grp is left out of
    // the row text here and checked by the count below.
    EXPECT_EQ(rowsOf(cari(), QStringLiteral("Gurup"), {QStringLiteral("Grp")}),
              (QStringList{QStringLiteral("ESNAF"), QStringLiteral("O'Brien"), QStringLiteral("Toptancı"),
                           QStringLiteral("toptan")}));
    // The exclusion applies to customer groups alone: Toptan arrives as a product group, and only
    // the null name is dropped.
    EXPECT_EQ(rowsOf(stok(), QStringLiteral("Gurup"), {QStringLiteral("Grp")}),
              (QStringList{QStringLiteral("Toptan"), QStringLiteral("Ürün'A")}));
    EXPECT_EQ(count(cari(), QStringLiteral("Gurup Where Grp=True")), 4); // the table's default
}

TEST_F(SalesmanDownloadTest, StagedRowsPostOntoTheCardsOnceAndAreMarkedTaken)
{
    const CentralCompany &central = company();
    tabletCustomer(QStringLiteral("C'1"), 0.0, 0.0, 0.0);
    tabletProduct(QStringLiteral("P'1"), 5, 0);
    tabletProduct(QStringLiteral("P2"), 2, 0, 3); // a stale shortfall beside stock on hand
    central.addCustomer(QStringLiteral("NEWC"), QStringLiteral("Merkezde yeni"));
    central.addProduct(QStringLiteral("NEWP"), QStringLiteral("Merkezde yeni"));
    const QString me = QStringLiteral("Plasiyer1");
    // A sale raises the customer's Borc and the product's CikanMik and CikanTutar; a return raises
    // Alacak, GirenMik and GirenTutar. C'1 thus gets Borc 100 + 8 = 108 and Alacak 30, a balance
    // of 78. P'1 starts with 5 in, gains 1 from the return and loses 2 to the sale, which leaves
    // 4.
    central.stageRow(me, QStringLiteral("C'1"), QStringLiteral("P'1"), QStringLiteral("Satış"), 100, 2);
    central.stageRow(me, QStringLiteral("C'1"), QStringLiteral("P'1"), QStringLiteral("İade"), 30, 1);
    central.stageRow(me, QStringLiteral("C'1"), QStringLiteral("P2"), QStringLiteral("Satış"), 8, 2);
    central.stageRow(me, QStringLiteral("NEWC"), QStringLiteral("NEWP"), QStringLiteral("Satış"), 40, 1);
    // Neither card exists on either side. The row is still marked taken, and no card is created
    // for it.
    central.stageRow(me, QStringLiteral("NONE"), QStringLiteral("NONE"), QStringLiteral("Satış"), 9, 9);
    // Addressed to another salesman: its 1000 and 50 would stand out in the totals of C'1 and P'1
    // if the download ignored the name.
    central.stageRow(QStringLiteral("Plasiyer2"), QStringLiteral("C'1"), QStringLiteral("P'1"), QStringLiteral("Satış"),
                     1000, 50);
    // A row with null status, amount and quantity must add nothing to the cards, must not turn
    // their totals null, and is marked taken like the others.
    central.execute(QStringLiteral("Plasiyer.mdb"),
                    QStringLiteral("INSERT INTO Plasiyer (Plasiyer, CariHarKod, StokHarKod, durum, Yeni, Tutar, "
                                   "Miktar) VALUES ('Plasiyer1', 'C''1', 'P''1', NULL, 1, NULL, NULL)"));

    run();
    const QString staging = central.file(QStringLiteral("Plasiyer.mdb"));
    // Checked between the two runs, so that the marks are known to come from the first: the five
    // rows staged for Plasiyer1 and the null one make six.
    EXPECT_EQ(count(staging, QStringLiteral("Plasiyer Where Yeni=0 And Plasiyer='Plasiyer1'")), 6);
    EXPECT_EQ(count(staging, QStringLiteral("Plasiyer Where Yeni=1 And Plasiyer='Plasiyer2'")), 1);
    run(); // takes nothing twice

    EXPECT_EQ(card(QStringLiteral("C'1")), QStringLiteral("108|30|78|Borç"));
    EXPECT_EQ(product(QStringLiteral("P'1")), QStringLiteral("6|30|2|100|4|0"));
    // P2 had 2 in stock and sold 2, so KalanB falls to 0; the posting also clears the stale KalanA
    // of 3.
    EXPECT_EQ(product(QStringLiteral("P2")), QStringLiteral("2|0|2|8|0|0"));
    // The new customer was copied before the staged rows were posted; the new product only after.
    EXPECT_EQ(card(QStringLiteral("NEWC")), QStringLiteral("40|0|40|Borç"));
    // The sale of NEWP was marked taken in the first run, before its card arrived, so the second
    // run finds the card but has nothing left to post onto it.
    EXPECT_EQ(product(QStringLiteral("NEWP")), QStringLiteral("0|0|0|0|0|0"));
    EXPECT_EQ(count(cari(), QStringLiteral("CariKartlar Where CariKod='NONE'")), 0);
}

// The cards keep their balances as the totals give them, a fraction of a cent included: from a staged row, a
// deletion and a journal row alike.
TEST_F(SalesmanDownloadTest, BalancesAreTheTotalsDifferenceUnrounded)
{
    tabletCustomer(QStringLiteral("S"), 0.0, 0.0, 0.0);
    tabletCustomer(QStringLiteral("D"), 10.0, 0.0, 10.0);
    // The stored balance of 10.0 is deliberately out of step with the total of 10.004. The journal
    // row makes the download work it out again from the totals; the row's own Tutar of 1 is not
    // added to them.
    tabletCustomer(QStringLiteral("J"), 10.004, 0.0, 10.0);
    company().stageRow(QStringLiteral("Plasiyer1"), QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("Satış"),
                       0.004, 1);
    movement(QStringLiteral("D"), 0.004, 0, QStringLiteral("L1"));
    salesmanRow(
        {{QStringLiteral("DigerId"), QStringLiteral("L1")}, {QStringLiteral("StokKod"), QStringLiteral("Satır Sil")}});
    salesmanRow({{QStringLiteral("DigerId"), QStringLiteral("J1")},
                 {QStringLiteral("CariKod"), QStringLiteral("J")},
                 {QStringLiteral("Tutar"), 1}});

    run();

    const auto balance = [&](const char *code) {
        return valueOf(cari(), QStringLiteral("Select Bakiye From CariKartlar Where CariKod=?"),
                       {QString::fromLatin1(code)})
            .toDouble();
    };
    // Rounding to cents would give 0, 10 and 10 here, far outside the tolerance. For D, taking
    // back the movement of 0.004 turns 10 into 9.996.
    EXPECT_NEAR(balance("S"), 0.004, 1e-12);
    EXPECT_NEAR(balance("D"), 9.996, 1e-12);
    EXPECT_NEAR(balance("J"), 10.004, 1e-12);
}

TEST_F(SalesmanDownloadTest, LineDeletionsReverseUpToTwoMovementsAndNeverDeleteADeletionRow)
{
    tabletCustomer(QStringLiteral("C1"), 100.0, 40.0, 60.0);
    tablet(QStringLiteral("Cari.mdb"), QStringLiteral("UPDATE CariKartlar SET Borc=100, Alacak=40, Bakiye=60 "
                                                      "WHERE CariKod='=500'"));
    // A collection: its line, the customer's movement and the payment account's.
    salesmanRow({{QStringLiteral("DigerId"), QStringLiteral("K'1")},
                 {QStringLiteral("StokKod"), QString()},
                 {QStringLiteral("Durum"), QStringLiteral("Senet")}});
    // Clears the mark for this tablet, so the line counts as already taken and is not processed as
    // a new journal row; it is there only for the deletion to find through its DigerId.
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("UPDATE Datam SET Tablet1=0 WHERE DigerId='K''1'"));
    movement(QStringLiteral("C1"), 0, 40, QStringLiteral("K'1"));
    movement(QStringLiteral("=500"), 0, 40, QStringLiteral("K'1"));
    movement(QStringLiteral("C1"), 0, 7, QStringLiteral("K'1")); // a third one stays
    salesmanRow({{QStringLiteral("DigerId"), QStringLiteral("K'1")},
                 {QStringLiteral("StokKod"), QStringLiteral("Satır Sil")},
                 {QStringLiteral("Tutar"), 40}});
    // A lone deletion, and the same deletion for another tablet: neither is the line to delete.
    salesmanRow(
        {{QStringLiteral("DigerId"), QStringLiteral("L1")}, {QStringLiteral("StokKod"), QStringLiteral("Satır Sil")}});
    salesmanRow({{QStringLiteral("DigerId"), QStringLiteral("L1")},
                 {QStringLiteral("StokKod"), QStringLiteral("Satır Sil")}},
                2);

    run();
    // A deletion taken a second time would reach the remaining movement of 7, which is what this
    // run guards against.
    run();

    // The customer loses the 40 from Alacak alone, so 100 and 40 become 100 and 0 and the balance
    // rises to 100. The payment account drops by 40 on both sides, from 100 and 40 to 60 and 0.
    EXPECT_EQ(card(QStringLiteral("C1")), QStringLiteral("100|0|100|Borç"));
    EXPECT_EQ(card(QStringLiteral("=500")), QStringLiteral("60|0|60|Borç"));
    EXPECT_EQ(rowsOf(cari(), QStringLiteral("CariHareket"), {}).filter(QStringLiteral("K'1")).size(), 1);
    EXPECT_EQ(count(cari(), QStringLiteral("CariHareket Where DigerId='K''1' And Alacak=7")), 1);
    // The collection's line is gone; every deletion row stays, this tablet's taken.
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where StokKod='Satır Sil'")), 3);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where StokKod<>'Satır Sil'")), 0);
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where Tablet1=1")), 0);
    // The deletion addressed to tablet 2 keeps its mark, so that tablet can still take it.
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where Tablet2=1")), 1);
}

TEST_F(SalesmanDownloadTest, JournalRowsGiveALineAMovementAndThePaymentAccountPosting)
{
    // The balance of 0 does not match the totals of 100 and 150. It shows below that the download
    // works the balance out again while leaving the totals alone.
    tabletCustomer(QStringLiteral("C'1"), 100.0, 150.0, 0.0);
    tabletProduct(QStringLiteral("P1"), 10, 1);
    const auto row = [&](const QString &id, const QString &stokKod, const QString &stokAd, const QString &durum,
                         double tutar, double tahsilat, double miktar) {
        // yeni and Kar are 1 on the source row and expected as 0 on the appended line, which lets
        // the query below tell the two apart although they share a DigerId.
        salesmanRow({{QStringLiteral("DigerId"), id},
                     {QStringLiteral("CariKod"), QStringLiteral("C'1")},
                     {QStringLiteral("CariAd"), QStringLiteral("O'Brien")},
                     {QStringLiteral("StokKod"), stokKod},
                     {QStringLiteral("StokAd"), stokAd},
                     {QStringLiteral("Durum"), durum},
                     {QStringLiteral("Tutar"), tutar},
                     {QStringLiteral("Tahsilat"), tahsilat},
                     {QStringLiteral("Miktar"), miktar},
                     {QStringLiteral("Birim"), QStringLiteral("Adet")},
                     {QStringLiteral("yeni"), 1},
                     {QStringLiteral("Kar"), 1},
                     {QStringLiteral("Tarih"), QStringLiteral("2024-03-05 10:00:00")}});
    };
    row(QStringLiteral("S1"), QStringLiteral("P1"), QStringLiteral("Ürün"), QStringLiteral("Satış"), 60, 9, 3);
    row(QStringLiteral("I1"), QStringLiteral("P1"), QStringLiteral("Ürün"), QStringLiteral("İade"), 20, 0, 1);
    row(QStringLiteral("T1"), {}, QStringLiteral("Nakit Tahsilat"), QStringLiteral("Tahsilat"), 11, 25, 0);
    row(QStringLiteral("N1"), {}, QStringLiteral("Senet Tahsilat"), QStringLiteral("Senet"), 70, 0, 0);
    row(QStringLiteral("N2"), {}, QStringLiteral("Senet Çek"), QStringLiteral("Senet"), 5, 0, 0);
    row(QStringLiteral("K1"), {}, QStringLiteral("Kredi Kartı Tahsilat"), QStringLiteral("K.Kartı"), 4, 0, 0);
    row(QStringLiteral("Ç1"), {}, QStringLiteral("Çek Tahsilat"), QStringLiteral("Çek"), 3, 0, 0);
    row(QStringLiteral("X1"), {}, QStringLiteral("senet çek kredi kartı"), QStringLiteral("Senet"), 2, 0, 0);
    salesmanRow({{QStringLiteral("DigerId"), QStringLiteral("O1")},
                 {QStringLiteral("CariKod"), QStringLiteral("C'1")},
                 {QStringLiteral("StokKod"), QStringLiteral("P1")},
                 {QStringLiteral("Tutar"), 500}},
                2);

    run();
    run();

    // The payment account follows the wording of StokAd, not Durum. N2 names both Senet and Çek
    // and goes to =500, so Senet takes precedence. X1 has the same Durum as N1, but its lower-case
    // words match no account. Each line keeps one amount: S1 drops its Tahsilat of 9 and T1 its
    // Tutar of 11. T1 is also the one row whose movement lands in Alacak.
    const struct
    {
        const char *id;
        const char *line;     // StokKod|Durum|Tutar|Tahsilat|Miktar of the appended line (Kar at its default)
        const char *movement; // Borc|Alacak|Bilgi1|Bilgi2 of the customer's movement
        const char *account;  // the payment account posted, "" for none
    } cases[] = {
        {"S1", "P1|Satış|60|0|3", "60|0|P1|Ürün", ""},
        {"I1", "P1|İade|20|0|1", "20|0|P1|Ürün", ""},
        {"T1", "|Tahsilat|0|25|0", "0|25||Nakit Tahsilat", ""},
        {"N1", "|Senet|70|0|0", "70|0||Senet Tahsilat", "=500"},
        {"N2", "|Senet|5|0|0", "5|0||Senet Çek", "=500"},
        {"K1", "|K.Kartı|4|0|0", "4|0||Kredi Kartı Tahsilat", "=150"},
        {"Ç1", "|Çek|3|0|0", "3|0||Çek Tahsilat", "=600"},
        {"X1", "|Senet|2|0|0", "2|0||senet çek kredi kartı", ""},
    };
    for (const auto &c : cases) {
        const QString id = QString::fromUtf8(c.id);
        // Two rows per id, the source and its appended line; a third would mean that the second
        // run took the row again.
        EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId=?"), {id}), 2) << c.id;
        EXPECT_EQ(valueOf(journal(),
                          QStringLiteral("Select StokKod & '|' & Durum & '|' & Tutar & '|' & Tahsilat & "
                                         "'|' & Miktar From Datam Where DigerId=? And Tablet1=0 And "
                                         "yeni=0 And Kar=0 And CariAd='O''Brien' And Birim='Adet'"),
                          {id})
                      .toString(),
                  QString::fromUtf8(c.line))
            << c.id;
        EXPECT_EQ(valueOf(cari(),
                          QStringLiteral("Select Borc & '|' & Alacak & '|' & Bilgi1 & '|' & Bilgi2 From "
                                         "CariHareket Where DigerId=? And CariHarKod='C''1' And "
                                         "Unvan='O''Brien'"),
                          {id})
                      .toString(),
                  QString::fromUtf8(c.movement))
            << c.id;
        // Account codes start with "=", which keeps the customer's own movement out. When no
        // account was posted the query finds no row, and the text is empty like the expected "".
        EXPECT_EQ(valueOf(cari(),
                          QStringLiteral("Select CariHarKod & '|' & Alacak & '|' & Unvan From CariHareket "
                                         "Where DigerId=? And Left(CariHarKod, 1)='='"),
                          {id})
                      .toString()
                      .section(QLatin1Char('|'), 0, 0),
                  QString::fromUtf8(c.account))
            << c.id;
    }
    // The account's movement carries Senet as its title instead of the customer's name.
    EXPECT_EQ(valueOf(cari(), QStringLiteral("Select Alacak & '|' & Unvan & '|' & Bilgi2 From CariHareket "
                                             "Where DigerId='N1' And CariHarKod='=500'"))
                  .toString(),
              QStringLiteral("70|Senet|Senet Tahsilat"));
    // N1 and N2 both post here: 70 + 5 = 75.
    EXPECT_EQ(card(QStringLiteral("=500")), QStringLiteral("0|75|75|Alacak"));
    // The customer's totals are the central side's: only its balance follows them.
    EXPECT_EQ(card(QStringLiteral("C'1")), QStringLiteral("100|150|50|Alacak"));
    // S1 sells 3 for 60 and I1 returns 1 for 20. Stock in goes from 10 to 11, stock out from 1 to
    // 4, and 7 remain.
    EXPECT_EQ(product(QStringLiteral("P1")), QStringLiteral("11|20|4|60|7|0"));
    // The row for tablet 2 still waits for it and has gained no second line; its amount of 500 is
    // also absent from the product totals above.
    EXPECT_EQ(count(journal(), QStringLiteral("Datam Where DigerId='O1' And Tablet2=1")), 1);
}

TEST_F(SalesmanDownloadTest, ProductCardsTakeNamesAndPricesAndHiddenOnesArrive)
{
    const CentralCompany &central = company();
    tabletProduct(QStringLiteral("P'1"), 10, 3);
    // The quantities of 99 are bait: a card the tablet already has must keep its own stock
    // figures.
    central.addProduct(QStringLiteral("P'1"), QStringLiteral("Yeni ad"), 99, 99);
    central.execute(QStringLiteral("Stok.mdb"), QStringLiteral("UPDATE StokKartlar SET Fiyat=9, Fiyat3=7, "
                                                               "Gurup='G' WHERE StokKod='P''1'"));
    central.addProduct(QStringLiteral("H"), QStringLiteral("Gizli"), 4, 1);
    central.execute(QStringLiteral("Stok.mdb"), QStringLiteral("UPDATE StokKartlar SET StokGizle=-1, Barkod='86' "
                                                               "WHERE StokKod='H'"));

    run();

    EXPECT_EQ(valueOf(stok(), QStringLiteral("Select StokAdi & '|' & Fiyat & '|' & Fiyat3 & '|' & Gurup From "
                                             "StokKartlar Where StokKod='P''1'"))
                  .toString(),
              QStringLiteral("Yeni ad|9|7|G"));
    // Still 10 in, 3 out and 7 left, as the tablet had them before the name and prices changed.
    EXPECT_EQ(product(QStringLiteral("P'1")), QStringLiteral("10|0|3|0|7|0"));
    // A card new to the tablet is copied with its central stock, here 4 in, and keeps its hidden
    // flag.
    EXPECT_EQ(valueOf(stok(), QStringLiteral("Select StokAdi & '|' & Barkod & '|' & GirenMik From StokKartlar "
                                             "Where StokKod='H' And StokGizle<>0"))
                  .toString(),
              QStringLiteral("Gizli|86|4"));
}

} // namespace
