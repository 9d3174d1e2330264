#include "FolderSnapshot.h"
#include "LineEditFixture.h"

#include "core/base/UploadsInFlight.h"
#include "core/posting/CustomerDeletion.h"
#include "core/posting/PostingError.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// An upload in flight from one table of the folder (see core::UploadsInFlight), begun after sale A and before
// sale B: what the sales program may still do to each.
struct InFlightCase
{
    const char *name;
    const char *file;
    const char *table;
    bool correctionRefused;    // the correction leaves the line's serial numbers alone
    bool customerClearRefused; // the customer's ledger holds no serial numbers
};

class UploadInFlight : public LineEditFixture, public ::testing::WithParamInterface<InFlightCase>
{
public:
    void beginUpload(const char *file, const char *table, const QString &name = QStringLiteral("Upload"))
    {
        db::Database database(data.file(file));
        db::Transaction transaction(database);
        const QString kept = QString::fromLatin1(table);
        core::UploadsInFlight::record(database, name, kept, core::UploadsInFlight::lastRowid(database, kept));
        transaction.commit();
    }
    void endUpload(const char *file, const QString &name = QStringLiteral("Upload"))
    {
        db::Database database(data.file(file));
        db::Transaction transaction(database);
        core::UploadsInFlight::drop(database, name);
        transaction.commit();
    }
    // Whether the change was refused as for a line sent, with nothing written; false when it was made.
    template <typename Change>
    bool refused(Change change, const QString &message)
    {
        const FolderSnapshot before(data.folder());
        try {
            change();
        } catch (const sales::PostingError &refusal) {
            EXPECT_EQ(refusal.reason(), message);
            EXPECT_EQ(before.firstDifference(FolderSnapshot(data.folder())), QString());
            return true;
        }
        return false;
    }
    void clearCustomer()
    {
        catalogue::CustomerDeletion(data.file("Cari.mdb"), data.file("Stok.mdb"), data.file("Tablet.mdb"))
            .clearMovements(QStringLiteral("K1"));
    }
};

const QString kNotCancelled = QStringLiteral("Veri Aktarımı Yapılmış Silinemez..!");
const QString kNotCorrected = QStringLiteral("Veri Aktarımı Yapılmış Düzeltilemez..!");

// A row of a line that the upload's far file may hold already counts as sent: the line is neither cancelled nor
// corrected where that row would change, nor its customer's ledger cleared. A line posted after the upload began is
// free, and so is every line once the upload has marked what it handed over.
TEST_P(UploadInFlight, ALineWhoseRowMayBeHandedOverAlreadyCountsAsSent)
{
    const InFlightCase &c = GetParam();
    const QString a = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1")});
    beginUpload(c.file, c.table);
    const QString b = post(QStringLiteral("40"), QStringLiteral("1"), {QStringLiteral("SN2")});

    EXPECT_TRUE(refused([&] { cancel(a); }, kNotCancelled));
    EXPECT_EQ(refused([&] { correct(a, QStringLiteral("60"), QStringLiteral("2")); }, kNotCorrected),
              c.correctionRefused);
    EXPECT_FALSE(refused([&] { correct(b, QStringLiteral("45"), QStringLiteral("1")); }, kNotCorrected));
    EXPECT_FALSE(refused([&] { cancel(b); }, kNotCancelled));
    // Another upload of the same table, begun and ended meanwhile, leaves A where the first upload has it.
    beginUpload(c.file, c.table, QStringLiteral("Another"));
    endUpload(c.file, QStringLiteral("Another"));
    EXPECT_EQ(refused([&] { clearCustomer(); }, kNotCancelled), c.customerClearRefused);

    endUpload(c.file);
    if (c.customerClearRefused) {
        EXPECT_FALSE(refused([&] { cancel(a); }, kNotCancelled));
    }
}

// An upload that stopped with the far file holding the row of A alone narrows its record to that row: C, posted
// before the upload began and never handed over, is free again, while A still counts as sent.
TEST_P(UploadInFlight, ANarrowedRecordCoversOnlyTheRowsItNames)
{
    const InFlightCase &c = GetParam();
    const QString a = post(QStringLiteral("50"), QStringLiteral("2"), {QStringLiteral("SN1")});
    qint64 rowOfA = 0;
    {
        db::Database database(data.file(c.file));
        rowOfA = core::UploadsInFlight::lastRowid(database, QString::fromLatin1(c.table));
    }
    const QString other = post(QStringLiteral("40"), QStringLiteral("1"), {QStringLiteral("SN2")});
    beginUpload(c.file, c.table);
    {
        db::Database database(data.file(c.file));
        db::Transaction transaction(database);
        core::UploadsInFlight::keepOnly(database, QStringLiteral("Upload"), QString::fromLatin1(c.table), {rowOfA});
        transaction.commit();
    }
    EXPECT_FALSE(refused([&] { cancel(other); }, kNotCancelled));
    EXPECT_TRUE(refused([&] { cancel(a); }, kNotCancelled));
    endUpload(c.file);
    EXPECT_FALSE(refused([&] { cancel(a); }, kNotCancelled));
}

INSTANTIATE_TEST_SUITE_P(Tables, UploadInFlight,
                         ::testing::Values(InFlightCase{"JournalLines", "Tablet.mdb", "Datam", true, true},
                                           InFlightCase{"AccountMovements", "Cari.mdb", "CariHareket", true, true},
                                           InFlightCase{"StockMovements", "Stok.mdb", "StokHareket", true, true},
                                           InFlightCase{"SerialNumbers", "SeriNo.mdb", "SeriNo", false, false}),
                         support::CaseNamed());

} // namespace
