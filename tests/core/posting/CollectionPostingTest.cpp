/*
 * Posts collections and payments into database files and checks the movements, cards, journal
 * line, open amounts and yearly counter that result. The Collections fixture seeds two customers,
 * and the parameterised suites build on it, two of them with the tables in CollectionCases.h. Each
 * posting is built anew over the same folder, so one call affects the next through the files and
 * the shared number source. Where a card is missing or a write is made to fail, folder snapshots
 * from before and after must match.
 */
#include "core/posting/CollectionPosting.h"

#include "CollectionCases.h"
#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "LedgerInvariants.h"
#include "PostingFolder.h"

#include "core/base/YearlyNumbers.h"
#include "platform/db/controls/DataControl.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

using sales::CollectionPosting;
using sales::CollectionValues;

TEST(CollectionAmounts, OnlyANumberAboveZeroIsCollected)
{
    // The posting refuses these before it opens a file, so no data folder is needed.
    db::DataControl primary(nullptr), secondary(nullptr);
    core::YearlyNumbers numbers(primary, secondary, {});
    const sales::CollectionPosting posting(QStringLiteral("/nonexistent/Cari.mdb"),
                                           QStringLiteral("/nonexistent/Tablet.mdb"),
                                           QStringLiteral("/nonexistent/Index.mdb"), numbers);
    for (const char *amount : {"0", "0,00", "-5", "abc", ",", ""}) {
        SCOPED_TRACE(amount);
        sales::CollectionValues values;
        values.cariKod = QStringLiteral("K1");
        values.amount = QString::fromUtf8(amount);
        // EXPECT_THROW would not let the message be compared, hence the try block; ADD_FAILURE
        // catches a posting that goes through without throwing.
        try {
            posting.post(values);
            ADD_FAILURE() << "posted";
        } catch (const sales::CollectionRefused &refused) {
            EXPECT_STREQ(refused.what(), "Tahsilat tutarı sıfırdan büyük bir sayı olmalı.");
        }
    }
    // The amount is valid and cariKod is left at its default, so the amount is not what gets
    // refused here.
    sales::CollectionValues noCustomer;
    noCustomer.amount = QStringLiteral("100");
    EXPECT_THROW(posting.post(noCustomer), sales::CollectionRefused);
}

namespace {

// "Kemal" (K1) owes 1000, on file as one debit movement, and "Ali" (A1) has nothing; the payment cards are the
// template's. Collections are taken on terminal 03 on 2026-12-14 at 09:30 with the customer list showing.
class Collections : public ::testing::Test
{
public:
    Collections()
    {
        // Kemal's card and his single movement both carry 1000, so card and ledger agree before a
        // test posts. The movement's identifier differs from the first one drawn in 2026,
        // 30000000261.
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup, Borc, Bakiye, Hesap) "
                                            "VALUES ('K1', 'Kemal', 'Müşteri', 1000, 1000, 'Borç'), "
                                            "('A1', 'Ali', 'Müşteri', 0, 0, 'Borç');"
                                            "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc, DigerId, "
                                            "Nerde) VALUES ('K1', '2026-12-01 10:00:00', 'Elma Satış', 1000, "
                                            "'30000000001', 'S')"));
    }
    // Each call gives a new object, so nothing that a failed posting held in its own members
    // reaches the next one; data.numbers() is shared by them all.
    CollectionPosting posting()
    {
        return CollectionPosting(data.file("Cari.mdb"), data.file("Tablet.mdb"), data.file("Index.mdb"),
                                 data.numbers());
    }
    // The columns come back joined by '|', the form in which the expected texts are written.
    QString cari(const QString &query) const { return data.row("Cari.mdb", query); }
    // Kemal's open amounts, oldest first.
    QString dueDates(const char *customer) const
    {
        // The subquery sorts before group_concat joins the amounts, and coalesce turns the NULL of
        // a customer without entries into an empty text. The amounts are stored as reals, so 25
        // reads "25.0".
        return cari(QStringLiteral("SELECT coalesce(group_concat(VadeTutari, ' '), '') FROM (SELECT * FROM VadeGün "
                                   "WHERE CariKod = '%1' ORDER BY VadeTarih)")
                        .arg(QLatin1String(customer)));
    }
    void openAmounts() const
    {
        // The rows go in out of date order, 80 before 50, so a settlement that followed insertion
        // order would show. Ali's entry is older than all of Kemal's, so one that ignored the
        // customer would use up his 25 first.
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO VadeGün (CariKod, VadeTarih, VadeTutari) VALUES "
                                            "('K1', '2026-12-05 00:00:00', 80), ('K1', '2026-12-01 00:00:00', 50), "
                                            "('K1', '2026-12-09 00:00:00', 40), ('A1', '2026-11-30 00:00:00', 25)"));
    }

    PostingFolder data;
};

// Collections already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CollectionTypes : public Collections, public ::testing::WithParamInterface<CollectionType>
{
};

TEST_P(CollectionTypes, PostBothLegsTheJournalLineAndTheCards)
{
    const CollectionType &c = GetParam();
    const LedgerInvariants ledger(data.folder());
    const CollectionPosting::Posted posted = posting().post(kemalsCollection("100", c.type, c.mode));

    const QString id = QStringLiteral("30000000261"); // terminal 3, first number of 2026
    const QString account = QString::fromUtf8(c.account);
    // A collection debits the account and credits the customer, and a payment swaps the two. The
    // column names are chosen here and put into the queries below, so one test body covers both
    // directions.
    const QString accountSide = c.payment ? QStringLiteral("Alacak") : QStringLiteral("Borc");
    const QString customerSide = c.payment ? QStringLiteral("Borc") : QStringLiteral("Alacak");
    EXPECT_EQ(posted.digerId, id);
    // Kemal starts at 1000 on the Borç side: collecting 100 leaves 900, paying him 100 makes it
    // 1100.
    EXPECT_EQ(posted.bakiye, c.payment ? 1100 : 900);
    EXPECT_EQ(posted.hesap, QStringLiteral("Borç"));
    // The product and group columns are joined into one last field, which is empty because the
    // customer list is showing. The test with the list hidden covers them filled.
    EXPECT_EQ(cari(QStringLiteral("SELECT CariHarKod, Tarih, Aciklama, %1, Carisi, Unvan, DigerId, Nerde, yeni, "
                                  "Bilgi1 || Bilgi2 || Birim || Gurup FROM CariHareket WHERE CariHarKod = '%2'")
                       .arg(accountSide, account)),
              QStringList({account, QStringLiteral("2026-12-14 09:30:00"), QString::fromUtf8(c.description),
                           QStringLiteral("100"), account, QStringLiteral("Kemal"), id, QStringLiteral("C"),
                           QStringLiteral("1"), QString()})
                  .join(u'|'));
    // Kemal also has the movement from the fixture, so Nerde = 'C' picks out the collection's. The
    // mode brings its own leading blank, which gives "Kemal Tahsilat İle".
    EXPECT_EQ(cari(QStringLiteral("SELECT Carisi, Unvan, Aciklama, %1, DigerId FROM CariHareket "
                                  "WHERE CariHarKod = 'K1' AND Nerde = 'C'")
                       .arg(customerSide)),
              QStringLiteral("K1|Kemal|Kemal%1 İle|100|%2").arg(QString::fromUtf8(c.mode), id));
    // A payment's amount stands in Tahsilat too: cash taken and cash paid share the kind Nakit,
    // and the description tells them apart.
    EXPECT_EQ(data.row("Tablet.mdb", QStringLiteral("SELECT DigerId, CariKod, CariAd, StokAd, Tahsilat, Durum, yeni, "
                                                    "Plasiyer, Gurup, SeriNo || StokKod || tGurup, Miktar FROM Datam")),
              QStringLiteral("%1|K1|Kemal|%2|100|%3|1|Dorvika2|Müşteri||0")
                  .arg(id, QString::fromUtf8(c.description), QString::fromUtf8(c.kind)));
    // The account's card had no balance before, so Bakiye equals this one posting and Hesap names
    // the side it went to.
    EXPECT_EQ(
        cari(
            QStringLiteral("SELECT %1, Bakiye, Hesap FROM CariKartlar WHERE CariKod = '%2'").arg(accountSide, account)),
        c.payment ? QStringLiteral("100|100|Alacak") : QStringLiteral("100|100|Borç"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(Collections, CollectionTypes, ::testing::ValuesIn(kCollectionTypes), support::CaseNamed());

TEST(CollectionAccounts, AnyOtherPaymentTypeIsBookedAsCashUnderItsOwnKind)
{
    // The two functions treat an unknown type differently: accountOf falls back to =100, for a
    // null text as well, while kindOf hands the text back unchanged.
    EXPECT_EQ(CollectionPosting::accountOf(QStringLiteral("Havale")), QStringLiteral("=100"));
    EXPECT_EQ(CollectionPosting::accountOf(QString()), QStringLiteral("=100"));
    EXPECT_EQ(CollectionPosting::kindOf(QStringLiteral("Havale")), QStringLiteral("Havale"));
}

// With the customer list hidden the cash side carries the entry line's product and the account card's group, and a
// payment is still described as a collection.
TEST_F(Collections, WithTheListHiddenTheCashSideCarriesTheProduct)
{
    // Kemal's own group is Müşteri, so a Kasa in the movement can only come from the account's
    // card.
    data.sql("Cari.mdb", QStringLiteral("UPDATE CariKartlar SET Gurup='Kasa' WHERE CariKod='=100'"));
    CollectionValues v = kemalsCollection("40", "Nakit", " Ödeme");
    v.listShown = false;
    v.product = CollectionValues::Product{QStringLiteral("E1"), QStringLiteral("Elma"), QStringLiteral("KG")};
    const QString id = posting().post(v).digerId;
    EXPECT_EQ(cari(QStringLiteral("SELECT Aciklama, Bilgi1, Bilgi2, Birim, Gurup, Alacak FROM CariHareket "
                                  "WHERE CariHarKod='=100' AND DigerId='%1'")
                       .arg(id)),
              QStringLiteral("Nakit Tahsilat|E1|Elma|KG|Kasa|40"));
    // The customer's side keeps the payment wording and the Borc column, although the cash side
    // reads "Nakit Tahsilat".
    EXPECT_EQ(
        cari(QStringLiteral("SELECT Aciklama, Borc FROM CariHareket WHERE CariHarKod='K1' AND DigerId='%1'").arg(id)),
        QStringLiteral("Kemal Ödeme İle|40"));
}

struct SettleCase
{
    const char *name;
    const char *amount;
    const char *mode;
    const char *left; // Kemal's open amounts afterwards, oldest first
};

class Settlement : public Collections, public ::testing::WithParamInterface<SettleCase>
{
};

TEST_P(Settlement, UsesUpTheOldestAtMostOnceAndNeverTouchesTheThird)
{
    const SettleCase &c = GetParam();
    openAmounts();
    // No amount in the table brings Kemal's 1000 down to zero, which would clear his entries
    // altogether and hide how they were settled.
    posting().post(kemalsCollection(c.amount, "Nakit", c.mode));
    EXPECT_EQ(dueDates("K1"), QString::fromUtf8(c.left));
    EXPECT_EQ(dueDates("A1"), QStringLiteral("25.0"));
}

// Open are 50, 80 and 40, oldest first. An amount of 30 leaves 20 of the first entry; 70 removes
// it and takes the other 20 from the 80, leaving 60. With 200, the 150 left after the first entry
// all goes to the second, 80 - 150 = -70, and the 40 stays. In "50,10" the 0,10 left over makes
// 79.9.
INSTANTIATE_TEST_SUITE_P(Collections, Settlement,
                         ::testing::Values(SettleCase{"PartOfTheOldest", "30", " Tahsilat", "20.0 80.0 40.0"},
                                           SettleCase{"ExactlyTheOldest", "50", " Tahsilat", "80.0 40.0"},
                                           SettleCase{"OldestAndPartOfNext", "70", " Tahsilat", "60.0 40.0"},
                                           SettleCase{"OldestAndAllOfNext", "130", " Tahsilat", "40.0"},
                                           SettleCase{"BeyondTheNext", "200", " Tahsilat", "-70.0 40.0"},
                                           SettleCase{"PaymentSettlesAlike", "30", " Ödeme", "20.0 80.0 40.0"},
                                           SettleCase{"CentsCarryToTheNext", "50,10", " Tahsilat", "79.9 40.0"}),
                         support::CaseNamed());

TEST_F(Collections, ABalanceOfZeroClearsOnlyThisCustomersDueDates)
{
    openAmounts();
    // Settling alone would remove the 50, leave 80 - 950 = -870 and keep the 40, so the empty list
    // below shows that a zero balance clears the entries in a step of its own.
    const CollectionPosting::Posted posted = posting().post(kemalsCollection("1000"));
    EXPECT_EQ(posted.bakiye, 0);
    EXPECT_EQ(posted.hesap, QStringLiteral("Borç"));
    EXPECT_EQ(dueDates("K1"), QString());
    EXPECT_EQ(dueDates("A1"), QStringLiteral("25.0"));
}

TEST_F(Collections, ACardMissingIsRefusedBeforeAnyWrite)
{
    // A number drawn earlier this year: a refused posting leaves the counter where it stands.
    data.numbers().NextYearlyNumber(QStringLiteral("2026"));
    const struct
    {
        const char *name;
        const char *setup;
        const char *type;
        const char *reason;
    } cases[] = {
        {"payment account", "DELETE FROM CariKartlar WHERE CariKod = '=150'", "Kredi Kartı",
         "Cari kart bulunamadı: =150"},
        {"customer", "DELETE FROM CariKartlar WHERE CariKod = 'K1'", "Nakit", "Cari kart bulunamadı: K1"},
    };
    // The deletions add up, since both cases share one folder. In the second case =150 is still
    // missing, but a Nakit collection uses =100, so the customer's card is the one reported.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        data.sql("Cari.mdb", QString::fromUtf8(c.setup));
        // Taken after the setup, so the deleted card does not count as a difference.
        const FolderSnapshot before(data.folder());
        try {
            posting().post(kemalsCollection("100", c.type));
            ADD_FAILURE() << "posted";
        } catch (const sales::CollectionRefused &refused) {
            EXPECT_EQ(QString::fromStdString(refused.what()), QString::fromUtf8(c.reason));
        }
        EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
        EXPECT_EQ(data.yearlyCounters(), QStringLiteral("2026:261"));
    }
}

class CollectionFaults : public Collections, public ::testing::WithParamInterface<CollectionWrite>
{
};

// Each write of a collection, forced to fail in turn: every table of every file stays as it was, and once the fault
// is gone the same collection posts once, under the number the failed try did not use.
TEST_P(CollectionFaults, LeaveEveryFileAsItWas)
{
    const CollectionWrite &c = GetParam();
    // The oldest entry is used up and the next one edited, so that the settlement deletes and updates.
    data.sql("Cari.mdb", QStringLiteral("INSERT INTO VadeGün (CariKod, VadeTarih, VadeTutari) VALUES "
                                        "('K1', '2026-12-01 00:00:00', 50), ('K1', '2026-12-05 00:00:00', 80)"));
    // The year's counter row exists only when the fault is on its update.
    const bool counterOnFile = QLatin1String(c.operation) == u"UPDATE";
    // The flag goes by the operation, so it also holds for the card and due-date updates. For the
    // inserts into Tarih and Mdbindex the year must not be on file yet, or the posting would have
    // no such row to insert and the trigger would not fire.
    if (counterOnFile)
        data.numbers().NextYearlyNumber(QStringLiteral("2026"));
    // Installed after the setup writes so that it cannot fire on them, and before the snapshot so
    // that the snapshot shows the folder as the posting finds it.
    data.sql(c.file, faultTrigger(c.operation, c.table));
    const FolderSnapshot before(data.folder());
    const LedgerInvariants ledger(data.folder());

    // An amount of 70 uses up the 50 and takes 20 off the 80, so the settlement reaches both the
    // DELETE and the UPDATE.
    EXPECT_ANY_THROW(posting().post(kemalsCollection("70")));
    EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());

    data.sql(c.file, QStringLiteral("DROP TRIGGER fault"));
    // Where the setup drew 261, the retry gets 262; otherwise 261 is still free. A later number
    // would mean that the failed try had used one up.
    EXPECT_EQ(posting().post(kemalsCollection("70")).digerId,
              counterOnFile ? QStringLiteral("30000000262") : QStringLiteral("30000000261"));
    EXPECT_EQ(data.row("Tablet.mdb", QStringLiteral("SELECT count(*) FROM Datam")), QStringLiteral("1"));
    // 80 - 20 = 60 is the result of exactly one settlement; anything kept from the failed try
    // would have changed it.
    EXPECT_EQ(dueDates("K1"), QStringLiteral("60.0"));
    ledger.expectHold();
}

INSTANTIATE_TEST_SUITE_P(Collections, CollectionFaults, ::testing::ValuesIn(kCollectionWrites), support::CaseNamed());

} // namespace
