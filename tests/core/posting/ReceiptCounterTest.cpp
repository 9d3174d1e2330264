#include "core/posting/ReceiptCounter.h"

#include "core/posting/PostingError.h"
#include "platform/io/SettingsStore.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

const QString kApplication = QStringLiteral("Velmaris Tablet");
const QString kSection = QStringLiteral("Size");
const QString kKey = QStringLiteral("DökNo");

QString stored()
{
    return io::GetSetting(kApplication, kSection, kKey, QStringLiteral("<none>"));
}

} // namespace

TEST(ReceiptCounter, TheNextNumberHasAtLeastSixDigits)
{
    EXPECT_EQ(sales::ReceiptCounter::next(QStringLiteral("000000")), QStringLiteral("000001"));
    EXPECT_EQ(sales::ReceiptCounter::next(QStringLiteral("000041")), QStringLiteral("000042"));
    EXPECT_EQ(sales::ReceiptCounter::next(QStringLiteral("999999")), QStringLiteral("1000000"));
    EXPECT_EQ(sales::ReceiptCounter::next(QStringLiteral("1000009")), QStringLiteral("1000010"));
}

// The number is stored as soon as it is taken, so that a second receipt never shares it; a counter that is no number
// is refused and left for the user to see.
TEST(ReceiptCounter, TakingStoresTheNumberAndAStoredCounterThatIsNoNumberIsRefused)
{
    TempHome home;
    EXPECT_EQ(sales::ReceiptCounter::read(), QStringLiteral("000000"));
    EXPECT_EQ(sales::ReceiptCounter::take(), QStringLiteral("000001"));
    EXPECT_EQ(stored(), QStringLiteral("000001"));
    EXPECT_EQ(sales::ReceiptCounter::take(), QStringLiteral("000002"));

    for (const char *counter : {"00004a", "", " 42", "-1"}) {
        SCOPED_TRACE(counter);
        io::SaveSetting(kApplication, kSection, kKey, QString::fromUtf8(counter));
        try {
            sales::ReceiptCounter::take();
            ADD_FAILURE() << "taken";
        } catch (const sales::PostingError &error) {
            EXPECT_EQ(error.reason(), QStringLiteral("Fiş numarası okunamadı: ") + QString::fromUtf8(counter));
        }
        EXPECT_EQ(stored(), QString::fromUtf8(counter));
    }
}
