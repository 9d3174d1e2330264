/*
 * Prints seven kinds of page from fixed input and compares the text of each with a stored golden
 * file. A table at the end pairs each page function with its file, and one parameterised test runs
 * them all: it selects a PDF printer in a temporary home, calls the function, takes the ended
 * document and compares its text view. The printer and its selection are shared by the whole
 * process, so they are reset after each page. All dates and amounts are literals, which keeps the
 * text independent of the day of the run. A separate test checks the comparison itself.
 */
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "reports/CollectionReceipt.h"
#include "reports/OrderList.h"
#include "reports/ReceiptPage.h"
#include "reports/StockReport.h"
#include "reports/TurnoverPrint.h"
#include "reports/ZReport.h"
#include "support/GoldenFile.h"
#include "support/TempHome.h"
#include "support/TestPdfPrinter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Filled by position: nearly all values are plain texts, so a changed order in shell::CompanyInfo
// would put them in the wrong places without a compile error.
const shell::CompanyInfo kCompany = {QStringLiteral("Velmaris Gıda"),
                                     QStringLiteral("Bağdat Cad. 1|Kadıköy"),
                                     QStringLiteral("0216 000 00 00"),
                                     QStringLiteral("10"),
                                     QString(),
                                     QStringLiteral("Teşekkürler")};
// Serves as the quantity format too, which is why a quantity of 3 appears as 3,00.
const QString kMoney = QStringLiteral("#,##0.00");

// Builds one journal line from literals. The name comes before the code here but after it in the
// returned line, and both are plain texts, so the compiler does not notice a swap.
reports::ReceiptPage::Line line(const char *when, const char *kind, const char *name, const char *code,
                                const char *unit, double quantity, double price, double amount, double collected,
                                const char *salesman = "Dorvika3")
{
    // A malformed date gives an invalid QDateTime and no error. The other texts are read as UTF-8
    // because they carry Turkish letters.
    return {QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate),
            QString::fromUtf8(kind),
            QString::fromUtf8(salesman),
            QString::fromUtf8(code),
            QString::fromUtf8(name),
            QString::fromUtf8(unit),
            quantity,
            price,
            amount,
            collected};
}

// The input that the day receipt and the statement have in common. It is returned by value, so
// each page function can change its own copy without affecting the other.
reports::ReceiptPage::Input receipt()
{
    reports::ReceiptPage::Input in;
    in.company = kCompany;
    in.fontSize = 10;
    in.paper = 9;
    in.customerName = QStringLiteral("Kemal Yıldırım");
    in.receiptNo = QStringLiteral("000042");
    in.today = QDate(2026, 12, 14);
    in.hesap = QStringLiteral("Borç");
    in.bakiye = 300;
    in.discountText = QStringLiteral("0");
    in.priceFormat = kMoney;
    in.quantityFormat = kMoney;
    in.bottomLines = 1;
    return in;
}

// One day of Kemal's: sales with a name on its own line, a return, a cancelled line and one without a salesman
// (neither printed), and a cash collection.
void dayReceipt(print::Printer &printer)
{
    reports::ReceiptPrintRun run;
    run.PrintDate = QDate(2026, 12, 14);
    // The totals are handed in beside the lines. 235 is 200 + 5 + 30, all three "Satış" lines,
    // including the one without a salesman that the page does not list; the return of 4 is not
    // taken off.
    run.SalesTotal = 235;
    run.CashTotal = 40;
    run.VatValue = 18;
    reports::ReceiptPage::Input in = receipt();
    in.nameOwnLine = true;
    in.lines = {line("2026-12-14T08:00:00", "Satış", "Elma", "E1", "KG", 2.5, 80, 200, 0),
                line("2026-12-14T09:00:00", "Satış", "Su", "S1", "AD", 1, 5, 5, 0),
                line("2026-12-14T10:00:00", "İade", "Armut", "A1", "KG", 1, 4, 4, 0),
                line("2026-12-14T10:30:00", "Iptal", "Portakal", "P1", "KG", 1, 50, 50, 0),
                line("2026-12-14T11:00:00", "Satış", "Gizli Mal", "G1", "AD", 1, 30, 30, 0, ""),
                line("2026-12-14T12:00:00", "Nakit", "Nakit Tahsilat", "", "", 0, 0, 0, 40)};
    reports::ReceiptPage::print(printer, run, in);
}

// Every line from the first of the month, grouped by day under the day's total: a purchase, and a discount.
void statement(print::Printer &printer)
{
    reports::ReceiptPrintRun run;
    run.PrintDate = QDate(2026, 12, 1);
    // 60 + 10 + 25, the "Satış" lines alone; the purchase of 30 is not part of it. The 50 below is
    // the amount collected by card.
    run.SalesTotal = 95;
    run.CardTotal = 50;
    reports::ReceiptPage::Input in = receipt();
    in.allLines = true;
    in.hesap = QStringLiteral("Alacak");
    in.bakiye = 12.5;
    in.discountText = QStringLiteral("5");
    // The lines are in time order over three days, two on the 1st, two on the 7th and one on the
    // 14th, so groups of more than one line and of a single line both occur.
    in.lines = {line("2026-12-01T09:00:00", "Satış", "Elma", "E1", "KG", 3, 20, 60, 0),
                line("2026-12-01T09:30:00", "Satış", "Su", "S1", "AD", 2, 5, 10, 0),
                line("2026-12-07T10:00:00", "Alış", "Ceviz", "C1", "KG", 1, 30, 30, 0),
                line("2026-12-07T11:00:00", "Kredi", "Kredi Kartı Tahsilat", "", "", 0, 0, 0, 50),
                line("2026-12-14T08:00:00", "Satış", "Armut", "A1", "KG", 5, 5, 25, 0)};
    reports::ReceiptPage::print(printer, run, in);
}

void collectionReceipt(print::Printer &printer)
{
    reports::CollectionReceipt::Input in;
    in.company = kCompany;
    in.customerName = QStringLiteral("Kemal Yıldırım");
    in.pickedDay = QDate(2026, 12, 14);
    in.today = QDate(2026, 12, 14);
    // One of the four sums is zero, so the page also covers a kind of payment with nothing
    // collected.
    in.sums = {40, 0, 125.5, 10};
    in.bakiye = 300;
    in.hesap = QStringLiteral("Borç");
    in.priceFormat = kMoney;
    in.bottomLines = 1;
    reports::CollectionReceipt::print(printer, in);
}

void zReport(print::Printer &printer)
{
    reports::ZReport::Input in;
    in.company = kCompany;
    in.day = QDate(2026, 12, 14);
    // The totals are texts with a decimal comma, not numbers, and two of them are zero.
    in.totals = {QStringLiteral("1250,5"), QStringLiteral("400"), QStringLiteral("125"),
                 QStringLiteral("0"),      QStringLiteral("0"),   QStringLiteral("14")};
    in.priceFormat = kMoney;
    in.bottomLines = 2;
    reports::ZReport::print(printer, in);
}

// The reports the print menu and the stock view offer: turnover, order list and stock levels.
void turnover(print::Printer &printer)
{
    reports::TurnoverPrint::Input in;
    in.first = QDate(2026, 12, 1);
    in.last = QDate(2026, 12, 13);
    // The quote in the first code checks that a code need not be plain letters and digits. K1 has
    // no quantity in the map passed to print below, so it counts as not sold and is left out of
    // the list.
    in.products = {{QStringLiteral("A'1"), QStringLiteral("Armut")},
                   {QStringLiteral("E1"), QStringLiteral("Elma")},
                   {QStringLiteral("K1"), QStringLiteral("Kiraz")}};
    // Covers the ways a total can read: a number is formatted, so 22 becomes 22,00, a zero is left
    // out even with blanks around it, and a text that is no number, "yok", is printed as it
    // stands.
    in.totals = {QStringLiteral("22"), QStringLiteral(" 0 "), QStringLiteral("125"),
                 QStringLiteral("0"),  QStringLiteral("yok"), QStringLiteral("4")};
    in.quantityFormat = kMoney;
    in.priceFormat = kMoney;
    // Each bottom line ends the page as a line holding a single dot, so the text closes with two
    // of them.
    in.bottomLines = 2;
    in.baseSize = 10;
    reports::TurnoverPrint::print(printer, in, {{QStringLiteral("A'1"), 3}, {QStringLiteral("E1"), 2}});
}

void orderList(print::Printer &printer)
{
    reports::OrderList::Input in;
    in.baseSize = 10;
    in.today = QDate(2026, 12, 14);
    // The figures arrive already formatted. A heading is printed at each change of customer, not
    // once per customer, so Ali gets a second heading after Veli. The last row has no price.
    in.rows = {{QStringLiteral("Ali"), QStringLiteral("Elma"), QStringLiteral("2,00"), QStringLiteral("5,00"),
                QStringLiteral("10,00")},
               {QStringLiteral("Ali"), QStringLiteral("Armut"), QStringLiteral("3,00"), QStringLiteral("4,00"),
                QStringLiteral("12,00")},
               {QStringLiteral("Veli"), QStringLiteral("Kiraz"), QStringLiteral("4,00"), QStringLiteral("2,50"),
                QStringLiteral("10,50")},
               {QStringLiteral("Ali"), QStringLiteral("Su"), QStringLiteral("1,00"), QString(),
                QStringLiteral("4,00")}};
    // The total is handed in, not added up from the rows: they come to 36,50, while 20,50 is just
    // the first and third, 10,00 + 10,50.
    in.total = QStringLiteral("20,50");
    reports::OrderList::print(printer, in);
}

void stockReport(print::Printer &printer)
{
    reports::StockReport::Input in;
    in.today = QDate(2025, 3, 5);
    // The numbers are received, issued, left and short. The page shows three of them: with nothing
    // left, the last column is a minus sign and the shortfall, so Armut ends in -3,00 and Kiraz in
    // -0,00, while Elma ends in 6,00.
    in.rows = {{QStringLiteral("Armut"), 0, 3, 0, 3},
               {QStringLiteral("Elma"), 10, 4, 6, 0},
               {QStringLiteral("Kiraz"), 0, 0, 0, 0}};
    in.quantityFormat = kMoney;
    in.bottomLines = 2;
    in.baseSize = 10;
    reports::StockReport::print(printer, in);
}

// Holds pointers to string literals and to a plain function, so googletest can copy it freely and
// a page function cannot capture anything.
struct GoldenPage
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char *test;
    const char *name; // the golden file, below tests/golden
    void (*print)(print::Printer &);
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoldenPage. Without it, messages would show the struct's raw bytes, which are pointers.
void PrintTo(const GoldenPage &page, std::ostream *out)
{
    *out << page.name;
}

// The pages on a PDF printer "PDF-Rcpt" of a temporary home, read back as text.
class PrintGoldenTest : public ::testing::TestWithParam<GoldenPage>
{
protected:
    // A fatal failure here keeps the test body from running, so no page is printed on some other
    // printer; TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(selectTestPdfPrinter(QStringLiteral("PDF-Rcpt"), m_home.file(QStringLiteral("pdf"))));
    }
    void TearDown() override
    {
        // Drops a document that a failed page left open, before the selection goes back; otherwise
        // it would reach the next test through the shared printer.
        print::Printer::instance().killDoc();
        print::Printers::resetSelection();
    }

    // Lives from before SetUp until after TearDown, so the PDF folder exists for as long as the
    // printer may write to it.
    TempHome m_home;
};

TEST_P(PrintGoldenTest, PageMatchesItsGoldenText)
{
    GetParam().print(print::Printer::instance());
    const std::vector<print::PrintedDocument> ended = print::Printer::instance().takeEnded();
    // Has to be an ASSERT, because front() below is undefined on an empty vector.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(golden::matches(QString::fromLatin1(GetParam().name), ended.front().textView()));
}

// A new page needs a page function, an entry here and a golden file. The last argument names the
// tests, as in Pages/PrintGoldenTest.PageMatchesItsGoldenText/ZReport.
INSTANTIATE_TEST_SUITE_P(Pages, PrintGoldenTest,
                         ::testing::Values(GoldenPage{"DayReceipt", "receipts/day-receipt.txt", dayReceipt},
                                           GoldenPage{"Statement", "receipts/statement.txt", statement},
                                           GoldenPage{"CollectionReceipt", "receipts/collection-receipt.txt",
                                                      collectionReceipt},
                                           GoldenPage{"ZReport", "receipts/z-report.txt", zReport},
                                           GoldenPage{"Turnover", "reports/turnover.txt", turnover},
                                           GoldenPage{"OrderList", "reports/order-list.txt", orderList},
                                           GoldenPage{"StockReport", "reports/stock-report.txt", stockReport}),
                         [](const ::testing::TestParamInfo<GoldenPage> &info) { return std::string(info.param.test); });

} // namespace

namespace {

// The comparison itself: a changed line fails and is shown with its number and two lines of context each side.
TEST(GoldenComparison, AChangedLineFailsAndIsShownInItsPlace)
{
    const QStringList file = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                              QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    QStringList made = file;
    made[3] = QStringLiteral("D");
    EXPECT_EQ(golden::difference(file, made).toStdString(), "     2| b\n"
                                                            "     3| c\n"
                                                            "-    4| d\n"
                                                            "+    4| D\n"
                                                            "     5| e\n"
                                                            "     6| f\n");
    EXPECT_TRUE(golden::difference(file, file).isEmpty());

    QStringList page;
    QFile stock(QStringLiteral(VR_SOURCE_DIR "/tests/golden/reports/stock-report.txt"));
    ASSERT_TRUE(stock.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece that split() makes after the final line break.
    page = QString::fromUtf8(stock.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The unchanged page has to match first, so that the failure below can come from the one
    // replaced line alone.
    ASSERT_TRUE(golden::matches(QStringLiteral("reports/stock-report.txt"), page));
    // With this variable set, the golden files are written anew, and the altered page must not end
    // up in one. The test therefore stops before altering it.
    if (qEnvironmentVariableIsSet("VR_UPDATE_GOLDEN"))
        GTEST_SKIP() << "the files are being rewritten";
    // The fourth line of the stock report, here without the minus sign before its last number.
    page.replace(3, QStringLiteral("Armut 0,00 3,00 3,00"));
    const ::testing::AssertionResult changed = golden::matches(QStringLiteral("reports/stock-report.txt"), page);
    EXPECT_FALSE(changed);
    EXPECT_NE(std::string(changed.message()).find("+    4| Armut 0,00 3,00 3,00"), std::string::npos)
        << changed.message();
}

} // namespace
