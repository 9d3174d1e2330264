#include "core/posting/CollectionPosting.h"

#include "core/base/YearlyNumbers.h"
#include "platform/db/DataControl.h"

#include <gtest/gtest.h>

TEST(CollectionAmounts, OnlyANumberAboveZeroIsCollected)
{
    // The posting refuses these before it opens a file, so no data folder is needed.
    db::DataControl primary(nullptr), secondary(nullptr);
    common::YearlyNumbers numbers(primary, secondary, {});
    const sales::CollectionPosting posting(QStringLiteral("/nonexistent/Cari.mdb"),
                                           QStringLiteral("/nonexistent/Tablet.mdb"),
                                           QStringLiteral("/nonexistent/Index.mdb"), numbers);
    for (const char *amount : {"0", "0,00", "-5", "abc", ",", ""}) {
        SCOPED_TRACE(amount);
        sales::CollectionValues values;
        values.cariKod = QStringLiteral("K1");
        values.amount = QString::fromUtf8(amount);
        try {
            posting.post(values);
            ADD_FAILURE() << "posted";
        } catch (const sales::CollectionRefused &refused) {
            EXPECT_STREQ(refused.what(), "Tahsilat tutarı sıfırdan büyük bir sayı olmalı.");
        }
    }
    sales::CollectionValues noCustomer;
    noCustomer.amount = QStringLiteral("100");
    EXPECT_THROW(posting.post(noCustomer), sales::CollectionRefused);
}
