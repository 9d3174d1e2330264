/*
 * Records invoices from ticked journal lines and checks the rows this leaves in the invoice,
 * ledger and journal files. A test puts lines into Datam with line(), then passes values() to
 * record(), whose selection query picks those lines up again; text() and number() read the
 * results. Refusals and Faults reuse the same fixture and compare folder snapshots to show that a
 * failed recording changes nothing. The VAT arithmetic has its own table of cases and needs no
 * files.
 */
#include "core/posting/InvoiceRecording.h"

#include "FaultTrigger.h"
#include "FolderSnapshot.h"
#include "PostingFolder.h"

#include "support/CaseName.h"
#include "support/DataFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using invoices::InvoiceRecording;
using invoices::InvoiceRefused;
using invoices::InvoiceValues;

namespace {

struct VatCase
{
    const char *name;
    double amount;
    double rate;
    // When true, the amount already holds the VAT and equals the gross; when false, the VAT is
    // added on top.
    bool included;
    double vat;
    double gross;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of VatCase;
// failures then show the case's name instead of raw bytes.
void PrintTo(const VatCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineVatTable : public ::testing::TestWithParam<VatCase>
{
};

TEST_P(LineVatTable, GivesVatAndGross)
{
    const VatCase c = GetParam();
    const invoices::LineVat v = invoices::lineVat(c.amount, c.rate, c.included);
    // The tolerance is tight enough to tell rounded from unrounded: 59.90 with 18 % included holds
    // 9.1373 of VAT, expected as 9.14, while 10.01 without VAT gives 1.8018, expected as it is.
    EXPECT_NEAR(v.vat, c.vat, 1e-9);
    EXPECT_NEAR(v.gross, c.gross, 1e-9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Invoices, LineVatTable,
    ::testing::Values(VatCase{"Included118At18", 118, 18, true, 18.00, 118},
                      VatCase{"Included59_90At18RoundsToCents", 59.90, 18, true, 9.14, 59.90},
                      VatCase{"Excluded100At18", 100, 18, false, 18, 118},
                      VatCase{"Excluded10_01At18StaysUnrounded", 10.01, 18, false, 10.01 * 1.18 - 10.01, 10.01 * 1.18},
                      VatCase{"Excluded118At18", 118, 18, false, 21.24, 139.24},
                      VatCase{"RateZero", 50, 0, false, 0, 50}),
    support::CaseNamed());
// clang-format on

// A data folder with the customer K1 "O'Neil Ltd." and products at the rates 18, 8 and eight others.
class Recording : public ::testing::Test
{
public:
    // The costs 7.5, 0 and 12 feed the profit checks, and R1 to R6 carry the rates 1 to 6 for the
    // tests that fill the VAT rows. The "=110" card is not seeded here; tests that update it rely
    // on the folder already holding it.
    Recording()
    {
        sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'O''Neil Ltd.')");
        sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Kdv, Birim, Maliyet) VALUES "
                              "('P1', 'Elma', 18, 'KG', 7.5), ('P2', 'Ekmek', 8, 'AD', 0), ('P3', 'Su', 18, 'AD', 12),"
                              "('R1', 'R1', 1, '', 0), ('R2', 'R2', 2, '', 0), ('R3', 'R3', 3, '', 0),"
                              "('R4', 'R4', 4, '', 0), ('R5', 'R5', 5, '', 0), ('R6', 'R6', 6, '', 0)");
    }
    QString file(const char *name) const { return m_folder.file(name); }
    QString dataFolder() const { return m_folder.folder(); }
    void sql(const QString &file, const QString &statement) const { runSql(file, statement); }
    InvoiceRecording recording() { return InvoiceRecording(dataFolder(), m_folder.numbers()); }

    // The counter, padded to two digits, goes into both the identifier and the minute: the first
    // line is 101 at 10:01:00, the second 102 at 10:02:00. Ordering by Tarih therefore gives the
    // order of the calls. The counter has to stay below 60 for the time to be valid. Quantity
    // comes before price in the parameters but after it in the INSERT.
    void line(const char *stok, double miktar, double fiyat, const char *sec = "X")
    {
        sql(file("Tablet.mdb"),
            QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Durum, Sec, "
                           "Aciklama) VALUES ('1%1', '%2', '2026-12-13 10:%1:00', 'K1', %3, %4, %5, 'Satış', '%6', '')")
                .arg(++m_lines, 2, 10, QLatin1Char('0'))
                .arg(QLatin1String(stok))
                .arg(fiyat)
                .arg(miktar)
                .arg(fiyat * miktar)
                .arg(QLatin1String(sec)));
    }
    InvoiceValues values(const QString &number = QStringLiteral("S000124")) const
    {
        InvoiceValues v;
        v.number = number;
        v.cariKod = QStringLiteral("K1");
        v.terminalNo = QStringLiteral("01");
        v.now = QDateTime(QDate(2026, 12, 13), QTime(14, 5));
        // The empty Aciklama keeps out lines already marked with an invoice number, and Sec='X'
        // keeps out unticked ones. The order decides which line gets which serial number and which
        // rate takes the first VAT row.
        v.selection = QStringLiteral("Select * From Datam Where CariKod=? And Aciklama='' And Sec='X' Order By Tarih");
        v.selectionParameters = {QStringLiteral("K1")};
        return v;
    }
    QString text(const char *f, const char *query) const
    {
        return sqlText(file(f), QString::fromUtf8(query)).toString();
    }
    double number(const char *f, const char *query) const
    {
        // Read as a double so that amounts can be compared unrounded. A value that is no number
        // comes back as 0, so an expected 0 would prove little here.
        return sqlText(file(f), QString::fromUtf8(query)).toDouble();
    }

private:
    PostingFolder m_folder;
    int m_lines = 0;
};

// The three-line invoice without VAT in the amounts: 3 x 10 at 18 %, 2 x 25 at 8 %, 1 x 40 at 18 %.
TEST_F(Recording, RecordsHeaderLinesVatAndMarks)
{
    // A credit above the debit even after the VAT is booked puts the balance on the Alacak side.
    sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc=50, Alacak=80 WHERE CariKod='=110'");
    line("P1", 3, 10);
    line("P2", 2, 25);
    line("P3", 1, 40);
    line("P1", 1, 99, ""); // not ticked: stays off the invoice

    const InvoiceRecording::Recorded r = recording().record(values());

    // The invoice's identifier ends in 261 and its lines' serial numbers in 262 to 264, so the
    // invoice's number comes before those of its lines.
    EXPECT_EQ(r.digerId, QStringLiteral("1000000261"));
    EXPECT_EQ(r.lines, 3);
    // Rates take rows in the order they first appear, and the third line joins the first in the
    // row for 18 %: 5.40 + 7.20 = 12.60.
    EXPECT_DOUBLE_EQ(r.vat[0][0], 18);
    EXPECT_NEAR(r.vat[0][1], 30 * 0.18 + 40 * 0.18, 1e-9);
    EXPECT_DOUBLE_EQ(r.vat[1][0], 8);
    EXPECT_NEAR(r.vat[1][1], 4, 1e-9);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(r.vat[i][0] + r.vat[i][1], 0);
    EXPECT_DOUBLE_EQ(r.lineTotal, 120);
    EXPECT_NEAR(r.vatTotal, 16.6, 1e-9);
    EXPECT_NEAR(r.grossTotal, 136.6, 1e-9);

    // FatKar is the amount less quantity times cost, VAT left out: 30 - 3 x 7.5 = 7.5, 50 - 0 = 50
    // and 40 - 12 = 28. Kdvsi is text with a decimal comma and two places.
    EXPECT_EQ(text("Fatura.mdb", "SELECT group_concat(SeriNoDiger || '|' || FatStok || '|' || Kdvsi || '|' || FatKar "
                                 "|| '|' || DigerId, ';') FROM FatHareket WHERE FatHarNo='S000124'"),
              QStringLiteral("10000000262|P1|5,40|7,5|1000000261;10000000263|P2|4,00|50|1000000261;"
                             "10000000264|P3|7,20|28|1000000261"));
    EXPECT_EQ(text("Fatura.mdb", "SELECT FatCari || '|' || Unvan || '|' || Nakit || '|' || Gurup || '|' || Yeni || '|'"
                                 " || FatTarih FROM Faturalar"),
              QStringLiteral("K1|O'Neil Ltd.|1|Müşteri|1|2026-12-13 14:05:00"));
    EXPECT_NEAR(number("Fatura.mdb", "SELECT Toplam FROM Faturalar"), 136.6, 1e-9);
    // The sum of the line profits: 7.5 + 50 + 28.
    EXPECT_NEAR(number("Fatura.mdb", "SELECT FatKar FROM Faturalar"), 85.5, 1e-9);

    // The "=110" account is debited with the VAT of 16.6, not with the gross of 136.6.
    EXPECT_EQ(text("Cari.mdb", "SELECT Aciklama || '|' || Borc || '|' || Tarih || '|' || Nerde FROM CariHareket "
                               "WHERE CariHarKod='=110'"),
              QStringLiteral("S000124 Fatura ile|16.6|2026-12-13 14:05:00|F"));
    // Debit 50 + 16.6 against credit 80: 13.4 on the credit side, unrounded.
    EXPECT_NEAR(number("Cari.mdb", "SELECT Bakiye FROM CariKartlar WHERE CariKod='=110'"), 80 - 66.6, 1e-9);
    EXPECT_EQ(text("Cari.mdb", "SELECT Hesap FROM CariKartlar WHERE CariKod='=110'"), QStringLiteral("Alacak"));

    // Marking leaves Sec at X; it is the filled Aciklama that takes a line out of the next
    // selection. The unticked line keeps both fields empty.
    EXPECT_EQ(text("Tablet.mdb", "SELECT group_concat(Aciklama || '/' || Sec, ';') FROM Datam"),
              QStringLiteral("FatNo S000124/X;FatNo S000124/X;FatNo S000124/X;/"));
}

TEST_F(Recording, VatIncludedKeepsTotalsEqual)
{
    line("P1", 1, 118);
    auto v = values();
    v.vatIncluded = true;
    const auto r = recording().record(v);
    // 118 / 1.18 = 100, so 18 of it is VAT. Adding the VAT again would give a gross of 136.
    EXPECT_DOUBLE_EQ(r.lineTotal, 118);
    EXPECT_DOUBLE_EQ(r.vatTotal, 18);
    EXPECT_DOUBLE_EQ(r.grossTotal, 118);
    EXPECT_EQ(text("Fatura.mdb", "SELECT Kdvsi FROM FatHareket"), QStringLiteral("18,00"));
}

// A missing "=110" card is made with the template's title, and the balance rule holds on it.
TEST_F(Recording, CreatesMissingVatCard)
{
    sql(file("Cari.mdb"), "DELETE FROM CariKartlar WHERE CariKod='=110'");
    line("P1", 1, 100);
    recording().record(values());
    EXPECT_EQ(text("Cari.mdb", "SELECT Unvan || '|' || Borc || '|' || Bakiye || '|' || Hesap FROM CariKartlar "
                               "WHERE CariKod='=110'"),
              QStringLiteral("Hesaplanan KDV|18.0|18.0|Borç"));
}

// The VAT account keeps its balance as its totals give it, a fraction of a cent included.
TEST_F(Recording, TheVatAccountsBalanceIsUnrounded)
{
    // 100.004 - 18 = 82.004; a balance rounded to cents would be 82.00 and miss the tolerance.
    sql(file("Cari.mdb"), "UPDATE CariKartlar SET Borc=0, Alacak=100.004 WHERE CariKod='=110'");
    line("P1", 1, 100);
    recording().record(values());
    EXPECT_NEAR(number("Cari.mdb", "SELECT Bakiye FROM CariKartlar WHERE CariKod='=110'"), 82.004, 1e-9);
}

// A 0 % rate takes no row of its own: its row is free for the next new rate, so six other rates still fit.
TEST_F(Recording, AZeroRateLeavesItsRowToTheNextRate)
{
    sql(file("Stok.mdb"),
        "INSERT INTO StokKartlar (StokKod, StokAdi, Kdv, Birim, Maliyet) VALUES ('Z0', 'Z0', 0, '', 0)");
    // The 0 % product comes first, so if it took a row, rate 1 would land in row 1 instead of row
    // 0.
    for (const char *code : {"Z0", "R1", "R2", "R3", "R4", "R5", "R6"})
        line(code, 1, 100);
    const InvoiceRecording::Recorded r = recording().record(values());
    EXPECT_EQ(r.lines, 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(r.vat[i][0], i + 1) << i;
        // With 100 per line, the VAT amount equals the rate.
        EXPECT_NEAR(r.vat[i][1], i + 1, 1e-9) << i;
    }
    EXPECT_NEAR(r.vatTotal, 21, 1e-9);
    // Seven lines of 100 plus 1 + 2 + 3 + 4 + 5 + 6 = 21 of VAT; the 0 % line still counts in the
    // gross.
    EXPECT_NEAR(r.grossTotal, 721, 1e-9);
}

struct Refusal
{
    const char *name;
    const char *number;
    const char *message;
};

void PrintTo(const Refusal &c, std::ostream *os)
{
    *os << c.name;
}

// Recording already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Refusals : public Recording, public ::testing::WithParamInterface<Refusal>
{
};

// Each refusal names its cause and leaves every file as it was.
TEST_P(Refusals, ChangeNothing)
{
    const Refusal c = GetParam();
    // Takes the number that the DuplicateNumber case then asks for; the other cases use different
    // numbers.
    sql(file("Fatura.mdb"), "INSERT INTO Faturalar (FaturaNo) VALUES ('S000042')");
    const QString name = QString::fromUtf8(c.name);
    if (name == u"SeventhRate") {
        // Seven different rates, 18, 8 and 1 to 5, against the six rows of the VAT table.
        for (const char *code : {"P1", "P2", "R1", "R2", "R3", "R4", "R5"})
            line(code, 1, 10);
    } else if (name == u"UnknownProduct") {
        // A valid line goes first, so the refusal has to come from the second one.
        line("P1", 1, 10);
        line("P9", 1, 10);
    } else if (name == u"OverTheLimit") {
        // The expected message counts 2 lines too many, so 15 fit on an invoice.
        for (int i = 0; i < 17; ++i)
            line("P1", 1, 10);
    } else {
        // One valid line, so that the number is the sole cause of the refusal.
        line("P1", 1, 10);
    }
    // Taken after the seeding, so that a difference can come only from record().
    const FolderSnapshot before(dataFolder());
    try {
        recording().record(values(QString::fromUtf8(c.number)));
        // Marks the test failed without leaving it, so the snapshots are still compared. An
        // exception of another type escapes the catch and fails the test too.
        ADD_FAILURE() << "recorded";
    } catch (const InvoiceRefused &refused) {
        EXPECT_EQ(refused.message(), QString::fromUtf8(c.message));
    }
    const FolderSnapshot after(dataFolder());
    EXPECT_EQ(after.firstDifference(before), QString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Invoices, Refusals,
    ::testing::Values(Refusal{"NumberWithLetter", "S12A", "Fatura No Hatalı"},
                      Refusal{"EmptyNumber", "", "Fatura No Hatalı"},
                      Refusal{"DuplicateNumber", "S000042", "S000042 Numaralı Fatura Zaten Kayıtlı"},
                      Refusal{"SeventhRate", "S1", "Faturada 6'dan Fazla Kdv Oranı Var"},
                      Refusal{"UnknownProduct", "S1", "P9 Kodlu Stok Kartı Bulunamadı"},
                      Refusal{"OverTheLimit", "S1", "2 Satır Fazla\nFaturaya Sığmaz..!"}),
    support::CaseNamed());
// clang-format on

struct Fault
{
    const char *name;
    // The trigger is created in this file, so the table has to be one that the file holds.
    const char *file;
    const char *table;
    const char *operation;
};

void PrintTo(const Fault &c, std::ostream *os)
{
    *os << c.name;
}

class Faults : public Recording, public ::testing::WithParamInterface<Fault>
{
};

// A failure forced at each write leaves every file as it was; without it the same invoice records.
TEST_P(Faults, LeaveEveryFileAsItWas)
{
    const Fault c = GetParam();
    line("P1", 1, 10);
    line("P2", 1, 10);
    // Planted before the snapshot, so the trigger itself does not count as a change.
    sql(file(c.file), faultTrigger(c.operation, c.table));
    const FolderSnapshot before(dataFolder());
    // The local variable hides the method of the same name even in its own initialiser, hence
    // this->. One object serves both attempts, so the second also shows that the failure left
    // nothing in it that blocks a retry.
    const InvoiceRecording recording = this->recording();
    EXPECT_ANY_THROW(recording.record(values()));
    EXPECT_EQ(FolderSnapshot(dataFolder()).firstDifference(before), QString());

    // The name has to match the one faultTrigger() gives its trigger.
    sql(file(c.file), "DROP TRIGGER fault");
    // Repeats the same invoice number, which would be refused as a duplicate had the failed
    // attempt left its header behind.
    EXPECT_EQ(recording.record(values()).lines, 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Invoices, Faults,
    ::testing::Values(Fault{"LineInsert", "Fatura.mdb", "FatHareket", "INSERT"},
                      Fault{"HeaderInsert", "Fatura.mdb", "Faturalar", "INSERT"},
                      Fault{"MovementInsert", "Cari.mdb", "CariHareket", "INSERT"},
                      Fault{"CardUpdate", "Cari.mdb", "CariKartlar", "UPDATE"},
                      Fault{"JournalMark", "Tablet.mdb", "Datam", "UPDATE"},
                      Fault{"CounterInsert", "Index.mdb", "Mdbindex", "INSERT"}),
    support::CaseNamed());
// clang-format on

} // namespace
