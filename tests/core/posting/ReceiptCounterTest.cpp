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

// The number is stored as soon as it is taken, so that a second receipt never shares it.
TEST(ReceiptCounter, TakingStoresTheNumberAtOnce)
{
    TempHome home;
    EXPECT_EQ(sales::ReceiptCounter::read(), QStringLiteral("000000"));
    EXPECT_EQ(sales::ReceiptCounter::take(), QStringLiteral("000001"));
    EXPECT_EQ(stored(), QStringLiteral("000001"));
    EXPECT_EQ(sales::ReceiptCounter::take(), QStringLiteral("000002"));
}

// A stored counter is read with the blanks a hand edit leaves around it ignored, and the next number keeps its six
// digits; a counter that is no whole number is refused whole and left for the user to see.
TEST(ReceiptCounter, AStoredCounterIsReadWithBlanksAroundItIgnored)
{
    TempHome home;
    struct Case
    {
        const char *stored;
        const char *taken; // null: refused
    };
    // clang-format off
    const Case cases[] = {
        {"000041 ",     "000042"},
        {" 42",         "000043"},
        {"\t000099\r\n", "000100"},
        {" 999999 ",    "1000000"},
        {"00004a",      nullptr},
        {"",            nullptr},
        {"   ",         nullptr},
        {"-1",          nullptr},
        {"+41",         nullptr},
        {"4 1",         nullptr},
        {"41,0",        nullptr},
    };
    // clang-format on
    for (const Case &c : cases) {
        const QString counter = QString::fromUtf8(c.stored);
        SCOPED_TRACE(c.stored);
        io::SaveSetting(kApplication, kSection, kKey, counter);
        try {
            const QString taken = sales::ReceiptCounter::take();
            EXPECT_EQ(taken, QString::fromUtf8(c.taken ? c.taken : "<refused>"));
            EXPECT_EQ(stored(), taken);
        } catch (const sales::PostingError &error) {
            if (c.taken)
                ADD_FAILURE() << "refused instead of giving " << c.taken;
            EXPECT_EQ(error.reason(), QStringLiteral("Fiş numarası okunamadı: ") + counter);
            EXPECT_EQ(stored(), counter);
        }
    }
}
