#include "core/posting/SaleCustomer.h"

#include "PostingFolder.h"

#include "core/posting/PostingError.h"
#include "platform/db/database/Database.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct CustomerCase
{
    const char *name;
    const char *current; // the code the screen holds
    const char *box;     // the customer box
    const char *chosen;  // "code|title|new", or the refusal's reason
};

// Kemal (K1), a card whose code is the first 20 characters of its long name, and two cards whose codes differ in
// letter case alone.
class SaleCustomers : public ::testing::TestWithParam<CustomerCase>
{
public:
    SaleCustomers()
    {
        data.sql("Cari.mdb", QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'Kemal'), "
                                            "('Yıldız Gıda Pazarlam', 'Yıldız Gıda Pazarlama Ltd'), "
                                            "('ab', 'küçük'), ('AB', 'büyük')"));
    }

    PostingFolder data;
};

TEST_P(SaleCustomers, TheCardOfTheScreensCodeElseTheBoxsElseANewOne)
{
    const CustomerCase &c = GetParam();
    db::Database cari(data.file("Cari.mdb"));
    QString chosen;
    try {
        const sales::SaleCustomer customer = sales::SaleCustomer::resolve(cari, QString::fromUtf8(c.current),
                                                                          QString::fromUtf8(c.box));
        chosen = QStringLiteral("%1|%2|%3").arg(customer.code, customer.title).arg(customer.isNew);
    } catch (const sales::PostingError &refused) {
        chosen = refused.reason();
    }
    EXPECT_EQ(chosen, QString::fromUtf8(c.chosen));
}

INSTANTIATE_TEST_SUITE_P(Table, SaleCustomers,
                         ::testing::Values(CustomerCase{"CurrentCard", "K1", "Kemal", "K1|Kemal|0"},
                                           CustomerCase{"CurrentCardWhateverTheBoxSays", "K1", "", "K1|Kemal|0"},
                                           CustomerCase{"CurrentCodeSpeltExactly", "AB", "", "AB|büyük|0"},
                                           CustomerCase{"CurrentCodeInLowerCase", "ab", "", "ab|küçük|0"},
                                           CustomerCase{"CurrentGoneBoxNamesACard", "K9", "Yıldız Gıda Pazarlama Ltd",
                                                        "Yıldız Gıda Pazarlam|Yıldız Gıda Pazarlama Ltd|0"},
                                           CustomerCase{"NewCard", "", "Ali'nin Yeri", "Ali'nin Yeri|Ali'nin Yeri|1"},
                                           CustomerCase{"NewCardOfALongName", "", "Çok Uzun Bir Müşteri Adı Ltd",
                                                        "Çok Uzun Bir Müşteri|Çok Uzun Bir Müşteri Adı Ltd|1"},
                                           CustomerCase{"NoCustomer", "", "", "Müşteri seçilmedi."},
                                           CustomerCase{"BoxIsAnotherCardsCode", "", "K1",
                                                        "Bu kodla başka bir cari kart var: K1"}),
                         support::CaseNamed());

TEST(SaleCustomer, ANewCardCarriesItsCodeNameAndTheNewFlag)
{
    PostingFolder data;
    db::Database cari(data.file("Cari.mdb"));
    sales::SaleCustomer{QStringLiteral("Ali'nin Yeri"), QStringLiteral("Ali'nin Yeri"), true}.create(cari);
    cari.Close();
    EXPECT_EQ(data.row("Cari.mdb", QStringLiteral("SELECT CariKod, Unvan, yeni, Borc, Alacak FROM CariKartlar "
                                                  "WHERE CariKod='Ali''nin Yeri'")),
              QStringLiteral("Ali'nin Yeri|Ali'nin Yeri|1|0|0"));
}

} // namespace
