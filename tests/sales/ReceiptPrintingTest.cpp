#include "EntryFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/PrintError.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/print/RenderTarget.h"
#include "platform/ui/DTPicker.h"
#include "reports/CollectionReceipt.h"
#include "reports/PrintButtons.h"
#include "reports/ReceiptPage.h"
#include "reports/ZReport.h"
#include "shell/CompanyInfoFile.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "support/GoldenFile.h"
#include "support/PdfReading.h"
#include "support/PrintoutChecks.h"
#include "support/TestCupsServer.h"
#include "window/Form1.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>

using ::testing::Contains;
using ::testing::Not;

namespace {

std::vector<std::string> lines(const print::PrintedDocument &document)
{
    std::vector<std::string> out;
    for (const QString &line : document.textView())
        out.push_back(line.toStdString());
    return out;
}

// Passes every item on and fails at the n-th text.
class FailingText : public print::RenderTarget
{
public:
    FailingText(std::unique_ptr<print::RenderTarget> real, int failAt) : m_real(std::move(real)), m_failAt(failAt) {}
    void beginPage(const print::PrintedPage &page) override { m_real->beginPage(page); }
    void text(const print::PrintedText &item) override
    {
        if (++m_texts == m_failAt)
            throw print::PrintError(QStringLiteral("the back-end failed"));
        m_real->text(item);
    }
    void rule(const print::PrintedRule &item) override { m_real->rule(item); }
    void barcode(const print::PrintedBarcode &item) override { m_real->barcode(item); }
    void picture(const print::PrintedPicture &item) override { m_real->picture(item); }
    QString finish() override { return m_real->finish(); }
    void abandon() noexcept override { m_real->abandon(); }

private:
    std::unique_ptr<print::RenderTarget> m_real;
    int m_failAt;
    int m_texts = 0;
};

} // namespace

// The receipts of the print panel on a PDF printer, for the customer Kemal (K1) of the entry fixture, on the
// fixture's day 14.12.2026.
class ReceiptPrintingTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        QDir().mkpath(pdfFolder());
        io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Rcpt"),
                        pdfFolder());
        print::Printers::setSystemPrintersEnabled(false);
        print::setTargetFactory({});
        print::Printers::resetSelection();
        saveSetting(QStringLiteral("Size"), QStringLiteral("Döks"), QStringLiteral("9"));
        entryLine();
        window::Form1 &f = *window;
        f.CompanyInfo = {QStringLiteral("Velmaris Gıda"),
                         QStringLiteral("Bağdat Cad. 1|Kadıköy"),
                         QStringLiteral("0216 000 00 00"),
                         QStringLiteral("10"),
                         QString(),
                         QStringLiteral("Teşekkürler")};
        f.PriceFormat = QStringLiteral("#,##0.00");
        f.QuantityFormat = QStringLiteral("#,##0");
        f.BottomLines = 1;
        f.DTPicker1->setValue(QDate(2026, 12, 14));
        print::Printer::instance().takeEnded();
    }
    void TearDown() override
    {
        print::setTargetFactory({});
        print::Printer::instance().killDoc();
        print::Printers::resetSelection();
    }

    QString pdfFolder() const { return QDir(programFolder()).filePath(QStringLiteral("../pdf")); }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList(QDir::Files | QDir::Hidden); }

    // Kemal's card and journal lines (DigerId, Tarih, StokAd, StokKod, Durum, Fiyat, Miktar, Birim, Tutar,
    // Tahsilat, Plasiyer, SeriNo), and the journal list on his lines, newest first.
    void books(const char *hesap, double bakiye, const QStringList &rows)
    {
        sql(file("Cari.mdb"), QStringLiteral("UPDATE CariKartlar SET Bakiye = %1, Hesap = '%2' WHERE CariKod = 'K1'")
                                  .arg(bakiye)
                                  .arg(QString::fromUtf8(hesap)));
        sql(file("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, Tarih, StokAd, StokKod, Durum, "
                                               "Fiyat, Miktar, Birim, Tutar, Tahsilat, Plasiyer, SeriNo) VALUES ")
                                    + rows.join(u','));
        window::Form1 &f = *window;
        f.CariData->Refresh();
        ASSERT_TRUE(f.CariData->Recordset()->FindFirst(QStringLiteral("CariKod='K1'")));
        f.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod='K1' Order By Tarih Desc"));
        f.HareketData->Refresh();
    }
    static QString line(const char *when, const char *name, const char *code, const char *kind, double amount,
                        double collected, const char *salesman = "Dorvika3", const char *receipt = "000042")
    {
        return QStringLiteral("('1', 'K1', '%1', '%2', '%3', '%4', %5, 1, 'AD', %5, %6, '%7', '%8')")
            .arg(QLatin1String(when), QString::fromUtf8(name), QLatin1String(code), QString::fromUtf8(kind))
            .arg(amount)
            .arg(collected)
            .arg(QLatin1String(salesman), QLatin1String(receipt));
    }
    // Every receipt of the print panel and the turnover panel, with its lines (in order) for Kemal's day of a sale
    // of 200 and a cash collection of 40 on a debit balance of 300, and whether it goes on the receipt paper.
    struct Printout
    {
        const char *name;
        std::function<void()> press;
        std::vector<std::string> lines; // in order
        const char *probe;              // a text printed at the size itself
        bool onReceiptPaper;
    };
    std::vector<Printout> everyReceipt()
    {
        books("Borç", 300,
              {line("2026-12-14 09:00:00", "Elma", "E1", "Satış", 200, 0),
               line("2026-12-14 12:00:00", "Nakit Tahsilat", "", "Nakit", 0, 40, "Dorvika3", "")});
        window::Form1 &f = *window;
        f.Label9.at(2)->setCaption(QStringLiteral("200"));
        f.Label9.at(3)->setCaption(QStringLiteral("40"));
        saveSetting(QStringLiteral("Size"), QStringLiteral("Dökn"), QStringLiteral("PDF-Rcpt"));
        return {
            {"day receipt",
             [&f] { f.Command5.at(1)->click(); },
             {"Velmaris Gıda", "Bağdat Cad. 1", "Kadıköy", "0216 000 00 00", "Kemal", "Seri No : 000042",
              "Tarih : 14.12.2026", "Ürün Miktar Birim Fiyat Tutar", "Elma", "1 AD 200,00 200,00",
              "Satışlar Toplamı 200,00", "Eski Borç 140,00", "Nakit Tahsilat 40,00", "Kalan Borç 300,00",
              "Teşekkürler"},
             "Satışlar Toplamı",
             true},
            {"all lines",
             [&f] {
                 f.Command5.at(2)->click();
                 f.Command5.at(2)->click();
             },
             {"Velmaris Gıda", "Kemal", "Tarih : 14.12.2026 <> 14.12.2026", "14.12.2026", "Elma", "1 AD 200,00 200,00",
              "Satışlar Toplamı 200,00", "Kalan Borç 300,00", "Teşekkürler"},
             "Satışlar Toplamı",
             true},
            {"collection receipt",
             [&f] { f.TahsilatCmd->click(); },
             {"Velmaris Gıda", "Kemal", "Tarih : 14.12.2026 <> 14.12.2026", "Nakit Tahsilat 40,00", "Toplam 40,00",
              "Borç 340,00", "Tahsilat 40,00", "Kalan Borç 300,00"},
             "Toplam",
             false},
            {"Z report",
             [&f] { f.ZRaporu->click(); },
             {"Velmaris Gıda", "Günlük Ciro", "Tarih : 14.12.2026", "Hesap Toplam", "Satışlar Toplamı 200,00 TL.",
              "Nakit Tahsilat 40,00 TL.", "İadeler 0,00 TL.", "."},
             "Satışlar Toplamı",
             false},
        };
    }
    print::PrintedDocument onlyDocument()
    {
        std::vector<print::PrintedDocument> ended = print::Printer::instance().takeEnded();
        EXPECT_EQ(ended.size(), 1u);
        return ended.empty() ? print::PrintedDocument{} : ended.front();
    }
};

// "Günlük Yazdır " prints the whole day and nothing of the days around it; a cancelled line is neither printed
// nor counted, a line without salesman counted but not printed, a payment in no total; the VAT of the day, the
// receipt number and its barcode are on the page, which the PDF shows as laid out.
TEST_F(ReceiptPrintingTest, DayReceiptPrintsTheDayWithItsTotalsAndBarcode)
{
    books("Borç", 300,
          {line("2026-12-14 00:00:00", "Elma", "E1", "Satış", 200, 0),
           line("2026-12-14 23:59:59", "Su", "S1", "Satış", 5, 0),
           line("2026-12-13 23:59:59", "Dünkü Mal", "D1", "Satış", 7, 0),
           line("2026-12-15 00:00:00", "Yarınki Mal", "Y1", "Satış", 9, 0),
           line("2026-12-14 10:00:00", "Portakal", "P1", "Iptal", 50, 0),
           line("2026-12-14 11:00:00", "Gizli Mal", "G1", "Satış", 30, 0, ""),
           line("2026-12-14 12:00:00", "Nakit Tahsilat", "", "Nakit", 0, 40, "Dorvika3", ""),
           line("2026-12-14 13:00:00", "Nakit Ödeme", "", "Nakit", 0, 15, "Dorvika3", "")});
    sql(file("Cari.mdb"), "INSERT INTO CariHareket (CariHarKod, Carisi, Tarih, Alacak) VALUES "
                          "('=110', 'K1', '2026-12-14 09:00:00', 18), ('=110', 'K1', '2026-12-13 09:00:00', 5)");
    window::Form1 &f = *window;
    f.Command5.at(1)->click();

    const std::vector<std::string> page = lines(onlyDocument());
    for (const char *expected : {"--- page 1 (PDF-Rcpt, A4, Portrait) ---", "Velmaris Gıda", "Bağdat Cad. 1", "Kadıköy",
                                 "Kemal", "Seri No : 000042", "[Code128 01000042]", "Tarih : 14.12.2026",
                                 "Ürün Miktar Birim Fiyat Tutar", "Satışlar Toplamı 235,00", "Eski Borç 105,00",
                                 "Kdv 18,00", "Nakit Tahsilat 40,00", "Kalan Borç 300,00", "Teşekkürler"})
        EXPECT_THAT(page, Contains(expected));
    const std::string all = ::testing::PrintToString(page);
    for (const char *absent : {"Dünkü", "Yarınki", "Portakal", "Gizli", "Fiş Toplamı", "Fiş Satış Toplamı"})
        EXPECT_EQ(all.find(absent), std::string::npos) << absent;
    // The product name takes a line of its own ("Stok İsmi Ayrı Satır" is on by default).
    EXPECT_THAT(page, Contains("1 AD 200,00 200,00"));
    EXPECT_THAT(page, Contains("1 AD 5,00 5,00"));
    EXPECT_THAT(page, Contains("Nakit Ödeme 15,00"));

    EXPECT_EQ(f.CurrentReceiptNo, "000042");
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_TRUE(f.Frame3->isEnabled());
    EXPECT_EQ(f.HareketData->Recordset()->RecordCount(), 8);

    const QStringList written = pdfs();
    ASSERT_EQ(written.size(), 1) << written.join(u',').toStdString();
    const QString pdf = QDir(pdfFolder()).filePath(written.first());
    const QString layout = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(layout.contains(QStringLiteral("Bağdat Cad. 1"))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("Kadıköy")));
    // The amount column ends at one edge, whatever the width of the amount.
    const QString bbox = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<double> edges;
    const QRegularExpression word(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>(235,00|105,00|18,00|300,00|40,00)</word>"));
    for (auto it = word.globalMatch(bbox); it.hasNext();)
        edges.push_back(it.next().captured(1).toDouble());
    ASSERT_GE(edges.size(), 5u) << bbox.toStdString();
    for (double edge : edges)
        EXPECT_NEAR(edge, edges.front(), 0.25);
    QTemporaryDir pictures;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, pictures.filePath("page")});
    const QStringList pngs = QDir(pictures.path()).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(pngs.size(), 1);
    EXPECT_EQ(runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), pictures.filePath(pngs.first())}).trimmed(),
              "CODE-128:01000042");
}

// The day receipt as the print button gathers it from the journal, the card and the window, read as text.
TEST_F(ReceiptPrintingTest, DayReceiptFromTheJournalMatchesItsGoldenPage)
{
    books("Borç", 300,
          {line("2026-12-14 08:00:00", "Elma", "E1", "Satış", 200, 0),
           line("2026-12-14 09:00:00", "Su", "S1", "Satış", 5, 0),
           line("2026-12-14 10:00:00", "Armut", "A1", "İade", 4, 0),
           line("2026-12-14 10:30:00", "Portakal", "P1", "Iptal", 50, 0),
           line("2026-12-14 11:00:00", "Gizli Mal", "G1", "Satış", 30, 0, ""),
           line("2026-12-14 12:00:00", "Nakit Tahsilat", "", "Nakit", 0, 40, "Dorvika3", "")});
    window->Command5.at(1)->click();
    EXPECT_TRUE(golden::matches(QStringLiteral("receipts/day-receipt-from-journal.txt"), onlyDocument().textView()));
}

// "Fiş Numarasına Göre Yaz" prints only the lines of the receipt number the day's first line carries, and is
// usable again afterwards.
TEST_F(ReceiptPrintingTest, PrintByReceiptNumberPrintsThatReceiptOnly)
{
    books("Borç", 300,
          {line("2026-12-14 09:00:00", "Elma", "E1", "Satış", 200, 0),
           line("2026-12-14 10:00:00", "Armut", "A1", "Satış", 30, 0, "Dorvika1", "000043")});
    window::Form1 &f = *window;
    f.HareketData->Recordset()->MoveFirst();
    f.DokNoYaz->click();

    const std::string all = ::testing::PrintToString(lines(onlyDocument()));
    const bool elma = all.find("Elma") != std::string::npos;
    const bool armut = all.find("Armut") != std::string::npos;
    EXPECT_NE(elma, armut) << all;
    EXPECT_TRUE(f.DokNoYaz->isEnabled());
}

// The A5 page: no receipt number and no barcode, the customer and the date on one line, landscape A5; a credit
// balance before the day, and the discount of the box.
TEST_F(ReceiptPrintingTest, A5PageWithOldCreditAndDiscount)
{
    books("Alacak", 50,
          {line("2026-12-14 09:00:00", "Elma", "E1", "Satış", 30, 0),
           line("2026-12-14 09:10:00", "Su", "S1", "İade", 10, 0),
           line("2026-12-14 09:20:00", "Nakit Tahsilat", "", "Nakit", 0, 40, "Dorvika3", "")});
    window::Form1 &f = *window;
    f.A5->setChecked(true);
    f.Text2.at(3)->setText(QStringLiteral("10"));
    f.printButtons().Command5_Click(1);

    const std::vector<std::string> page = lines(onlyDocument());
    EXPECT_EQ(page.front(), "--- page 1 (PDF-Rcpt, A5, Landscape) ---");
    EXPECT_THAT(page, Contains("Sayın ; Kemal Tarih : 14.12.2026"));
    EXPECT_THAT(page, Contains("İadeler Toplamı 10,00"));
    EXPECT_THAT(page, Contains("Eski Alacak 30,00"));
    EXPECT_THAT(page, Contains("%10 3,33 İskonto Yapıldı."));
    const std::string all = ::testing::PrintToString(page);
    EXPECT_EQ(all.find("Seri No"), std::string::npos);
    EXPECT_EQ(all.find("Code128"), std::string::npos);
}

// The balance before the printed lines, and before today's collections, from the card's balance now.
TEST(ReceiptBalances, OldBalanceAndBalanceBeforeCollections)
{
    reports::ReceiptPrintRun debit;
    debit.SalesTotal = 20;
    debit.ChequeTotal = 30;
    EXPECT_DOUBLE_EQ(reports::ReceiptPage::oldBalance(100, QStringLiteral("Borç"), debit, 0, 0), 110);
    reports::ReceiptPrintRun credit;
    credit.SalesTotal = 30;
    credit.CashTotal = 40;
    EXPECT_DOUBLE_EQ(reports::ReceiptPage::oldBalance(50, QStringLiteral("Alacak"), credit, 10, 0), -30);
    reports::ReceiptPrintRun settled;
    settled.SalesTotal = 150;
    settled.CashTotal = 50;
    EXPECT_DOUBLE_EQ(reports::ReceiptPage::oldBalance(100, QStringLiteral("Borç"), settled, 0, 0), 0);

    using reports::CollectionReceipt;
    EXPECT_EQ(CollectionReceipt::balanceBefore(70, QStringLiteral("Borç"), 180),
              std::make_pair(QStringLiteral("Borç"), 250.0));
    EXPECT_EQ(CollectionReceipt::balanceBefore(70, QStringLiteral("Alacak"), 180),
              std::make_pair(QStringLiteral("Borç"), 110.0));
    EXPECT_EQ(CollectionReceipt::balanceBefore(70, QStringLiteral("Alacak"), 0),
              std::make_pair(QStringLiteral("Alacak"), 70.0));
}

// Names wider than the page always end, their words in order and every character printed.
TEST(ReceiptBalances, NameWrappingEndsAndKeepsEveryWord)
{
    const auto width = [](const QString &text) { return double(text.size()); };
    const QString name = QStringLiteral("Ali Veli Ali Veli Ticaret ÇokUzunBirKelimeOlanAd Son");
    for (const QStringList &wrapped :
         {reports::CollectionReceipt::wrapName(name, 12, width), reports::ReceiptPage::wrapWords(name, 12, width)}) {
        EXPECT_EQ(wrapped.join(QString()).remove(u' '), QString(name).remove(u' '));
        for (const QString &piece : wrapped)
            EXPECT_LE(piece.trimmed().size(), 12) << piece.toStdString();
    }
    EXPECT_EQ(reports::ReceiptPage::wrapWords(QStringLiteral("Ali Veli"), 20, width), QStringList{"Ali Veli"});
}

// The collection receipt counts today's collections by kind; a cancelled one, a payment and yesterday's do not.
TEST_F(ReceiptPrintingTest, CollectionReceiptSumsTodaysCollectionsByKind)
{
    books("Alacak", 70,
          {line("2026-12-14 08:00:00", "Nakit Tahsilat", "", "Nakit", 0, 100, "Dorvika3", ""),
           line("2026-12-14 08:10:00", "Nakit Tahsilat", "", "Nakit", 0, 50, "Dorvika3", ""),
           line("2026-12-14 08:20:00", "Kredi Kartı Tahsilat", "", "K.Kartı", 0, 30, "Dorvika3", ""),
           line("2026-12-14 08:30:00", "Çek Tahsilat", "", "Iptal", 0, 20, "Dorvika3", ""),
           line("2026-12-14 08:40:00", "Senet Ödeme", "", "Senet", 0, 10, "Dorvika3", ""),
           line("2026-12-13 08:00:00", "Senet Tahsilat", "", "Senet", 0, 99, "Dorvika3", "")});
    window::Form1 &f = *window;
    f.TahsilatCmd->click();
    const std::vector<std::string> page = lines(onlyDocument());
    for (const char *expected :
         {"Kemal", "Tarih : 14.12.2026 <> 14.12.2026", "Nakit Tahsilat 150,00", "K.Kart Tahsilat 30,00",
          "Toplam 180,00", "Borç 110,00", "Tahsilat 180,00", "Kalan Alacak 70,00"})
        EXPECT_THAT(page, Contains(expected));
    const std::string all = ::testing::PrintToString(page);
    EXPECT_EQ(all.find("Çek"), std::string::npos);
    EXPECT_EQ(all.find("Senet"), std::string::npos);
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.HareketData->Recordset()->RecordCount(), 5);
}

// Every receipt prints at the company file's size when it is one a receipt printer prints, and at the default size
// when it is missing, no number or absurd: the header, then the figures in order, never an empty or garbled page.
TEST_F(ReceiptPrintingTest, EveryReceiptPrintsAtTheCompanySizeOrTheDefault)
{
    window::Form1 &f = *window;
    for (const Printout &printout : everyReceipt()) {
        for (const CompanySizeEntry &size : kCompanySizeEntries) {
            f.CompanyInfo[3] = QString::fromUtf8(size.entry);
            SCOPED_TRACE(std::string(printout.name) + " at \"" + size.entry + "\"");
            printout.press();
            const print::PrintedDocument document = onlyDocument();
            EXPECT_TRUE(holdsInOrder(document.textView(), printout.lines));
            const print::PrintedText *probe = printedText(document, QString::fromUtf8(printout.probe));
            EXPECT_EQ(probe ? probe->size : 0, size.size);
        }
    }
}

// Every receipt prints whatever paper entry the receipt printer's choice left, without a word: the day and
// all-lines receipts on the stored paper when it names one, otherwise on the printer's own paper (not on the one
// the receipt before left), as the PDF shows it too.
TEST_F(ReceiptPrintingTest, EveryReceiptPrintsWhateverPaperIsStored)
{
    for (const Printout &printout : everyReceipt()) {
        for (const ReceiptPaperEntry &paper : kReceiptPaperEntries) {
            SCOPED_TRACE(std::string(printout.name) + storeReceiptPaper(QString::fromLatin1(kExe), paper));
            const QStringList before = pdfs();
            printout.press();
            const print::PrintedDocument document = onlyDocument();
            EXPECT_TRUE(holdsInOrder(document.textView(), printout.lines));
            if (printout.onReceiptPaper) {
                EXPECT_EQ(document.textView().value(0),
                          QStringLiteral("--- page 1 (PDF-Rcpt, %1) ---").arg(QLatin1String(paper.paper)));
            }
            QStringList written = pdfs();
            for (const QString &old : before)
                written.removeOne(old);
            ASSERT_EQ(written.size(), 1);
            EXPECT_EQ(pdfLines(QDir(pdfFolder()).filePath(written.first())), pageLines(document.textView()));
        }
    }
    EXPECT_TRUE(messages().shown().empty());
}

// The discount line where its arithmetic has an answer, a percent strictly between 0 and 100; any other text in
// the discount box prints the receipt without it.
TEST_F(ReceiptPrintingTest, DiscountLineOnlyWhereItsArithmeticHasAnAnswer)
{
    books("Borç", 90, {line("2026-12-14 09:00:00", "Elma", "E1", "Satış", 90, 0)});
    window::Form1 &f = *window;
    // The box takes two characters; a longer text is tried as well.
    f.Text2.at(3)->setMaxLength(3);
    const struct
    {
        const char *text;
        const char *line; // null: no discount line
    } discounts[] = {{"10", "%10 10,00 İskonto Yapıldı."},
                     {"ab", nullptr},
                     {"100", nullptr},
                     {"-5", nullptr},
                     {"", nullptr},
                     {"0", nullptr}};
    for (const auto &discount : discounts) {
        SCOPED_TRACE(discount.text);
        f.Text2.at(3)->setText(QString::fromUtf8(discount.text));
        f.printButtons().Command5_Click(1);
        const print::PrintedDocument document = onlyDocument();
        EXPECT_TRUE(holdsInOrder(document.textView(), {"Satışlar Toplamı 90,00", "Kalan Borç 90,00"}));
        const std::vector<std::string> page = lines(document);
        const std::string all = ::testing::PrintToString(page);
        if (discount.line)
            EXPECT_THAT(page, Contains(discount.line));
        else
            EXPECT_EQ(all.find("İskonto"), std::string::npos) << all;
    }
    EXPECT_TRUE(messages().shown().empty());
}

// The Z report prints the turnover panel's totals on the receipt printer, and nothing when it is not installed
// under exactly that name.
TEST_F(ReceiptPrintingTest, ZReportPrintsThePanelTotalsOnTheReceiptPrinter)
{
    window::Form1 &f = *window;
    f.Label9.at(2)->setCaption(QStringLiteral("1.234,50"));
    f.Label9.at(4)->setCaption(QStringLiteral("125"));
    saveSetting(QStringLiteral("Size"), QStringLiteral("Dökn"), QStringLiteral("pdf-rcpt"));
    f.ZRaporu->click();
    EXPECT_TRUE(print::Printer::instance().takeEnded().empty());
    EXPECT_TRUE(pdfs().isEmpty());

    saveSetting(QStringLiteral("Size"), QStringLiteral("Dökn"), QStringLiteral("PDF-Rcpt"));
    f.ZRaporu->click();
    const std::vector<std::string> page = lines(onlyDocument());
    for (const char *expected : {"Günlük Ciro", "Tarih : 14.12.2026", "Hesap Toplam", "Satışlar Toplamı 1.234,50 TL.",
                                 "Nakit Tahsilat 0,00 TL.", "K.Kartı Tahsilat 125,00 TL.", "İadeler 0,00 TL.", "."})
        EXPECT_THAT(page, Contains(expected));
}

// A page that fails half-way leaves no PDF and nothing for the next receipt, says why, and the panel and the lists
// are given back: the next press prints.
TEST_F(ReceiptPrintingTest, AFailedReceiptLeavesNothingBehind)
{
    books("Borç", 10, {line("2026-12-14 09:00:00", "Elma", "E1", "Satış", 10, 0)});
    window::Form1 &f = *window;
    print::setTargetFactory([](const print::PrinterEntry &printer) {
        return std::make_unique<FailingText>(print::makePaintTarget(printer), 5);
    });
    messages().answer(ui::vbOK);
    f.printButtons().Command5_Click(1);
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_TRUE(print::Printer::instance().takeEnded().empty());
    EXPECT_TRUE(f.Frame3->isEnabled());
    EXPECT_EQ(f.BusyState, 0);
    // The user is told, with the reason.
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
    EXPECT_EQ(messages().shown().at(0).prompt, QStringLiteral("Fiş yazdırılamadı..!\nthe back-end failed"));

    print::setTargetFactory({});
    f.printButtons().Command5_Click(1);
    const print::PrintedDocument document = onlyDocument();
    ASSERT_EQ(document.pages.size(), 1u);
    EXPECT_EQ(pdfs().size(), 1);
}

// "Tümünü Yazdır" arms on the first press and prints every line from the picker's day on the second, grouped by
// day with the day's total before the next day.
TEST_F(ReceiptPrintingTest, AllLinesPrintArmsThenPrintsEveryDayFromThePicker)
{
    books("Borç", 0,
          {line("2026-12-12 09:00:00", "Elma", "E1", "Satış", 10, 0),
           line("2026-12-13 09:00:00", "Su", "S1", "Satış", 20, 0),
           line("2026-12-11 09:00:00", "Önceki", "X1", "Satış", 99, 0)});
    window::Form1 &f = *window;
    f.DTPicker1->setValue(QDate(2026, 12, 12));
    f.Command5.at(2)->click();
    EXPECT_EQ(f.Command5.at(2)->text(), "Yazdır");
    EXPECT_FALSE(f.Command5.at(1)->isEnabled());
    EXPECT_TRUE(print::Printer::instance().takeEnded().empty());

    f.Command5.at(2)->click();
    EXPECT_EQ(f.Command5.at(2)->text(), "Tümünü Yazdır");
    EXPECT_TRUE(f.Command5.at(1)->isEnabled());
    const std::vector<std::string> page = lines(onlyDocument());
    EXPECT_THAT(page, Contains("Tarih : 12.12.2026 <> 14.12.2026"));
    EXPECT_THAT(page, Contains("12.12.2026"));
    EXPECT_THAT(page, Contains("Fiş Toplamı 10,00"));
    EXPECT_THAT(page, Contains("13.12.2026"));
    EXPECT_THAT(page, Contains("Satışlar Toplamı 30,00"));
    EXPECT_EQ(::testing::PrintToString(page).find("Önceki"), std::string::npos);
}

// The day receipt on a real print system: the receipt printer is the queue of a private CUPS scheduler, whose
// CUPS-PDF backend writes what the print system made of the job.
class ReceiptOnCupsTest : public ReceiptPrintingTest
{
protected:
    void SetUp() override
    {
        if (const QString why = TestCupsServer::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_cups.emplace(QStringLiteral("Fis-Yazici"));
        ReceiptPrintingTest::SetUp();
        print::Printers::setSystemPrintersEnabled(true);
        saveSetting(QStringLiteral("Size"), QStringLiteral("Dökn"), m_cups->queue());
    }
    void TearDown() override
    {
        ReceiptPrintingTest::TearDown();
        print::Printers::setSystemPrintersEnabled(false);
    }

    std::optional<TestCupsServer> m_cups;
};

TEST_F(ReceiptOnCupsTest, DayReceiptPrintsThroughTheQueue)
{
    books("Borç", 300,
          {line("2026-12-14 09:00:00", "Elma", "E1", "Satış", 200, 0),
           line("2026-12-14 10:00:00", "Su", "S1", "Satış", 5, 0),
           line("2026-12-14 12:00:00", "Nakit Tahsilat", "", "Nakit", 0, 40, "Dorvika3", "")});
    window::Form1 &f = *window;
    f.Command5.at(1)->click();

    const print::PrintedDocument document = onlyDocument();
    ASSERT_FALSE(document.pages.empty());
    EXPECT_EQ(document.textView().first(), "--- page 1 (Fis-Yazici, A4, Portrait) ---");
    EXPECT_TRUE(pdfs().isEmpty());
    const QStringList written = m_cups->waitForPdfs();
    ASSERT_EQ(written.size(), 1) << written.join(u',').toStdString() << m_cups->log().toStdString();
    const QString pdf = QDir(m_cups->outputFolder()).filePath(written.first());

    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)")));
    // The page as the queue wrote it, line by line, is the page the program printed.
    const std::vector<std::string> read = latin1Text(pdfLines(pdf));
    EXPECT_EQ(read, latin1Text(pageLines(document.textView())));
    for (const char *shown : {"VelmarisGda", "Kadköy", "SeriNo:000042", "1AD200,00200,00", "SatlarToplam205,00",
                              "NakitTahsilat40,00", "KalanBorç300,00"})
        EXPECT_THAT(read, Contains(shown));
    EXPECT_EQ(pdfBarcodes(pdf), QStringList{"CODE-128:01000042"});
}
