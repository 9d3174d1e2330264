#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "shell/Label.h"
#include "support/PrintoutChecks.h"
#include "window/Form1.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QProcess>
#include <QPushButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using ::testing::ElementsAre;

namespace {

std::vector<std::string> lines(const print::PrintedDocument &document)
{
    std::vector<std::string> out;
    for (const QString &line : document.textView())
        out.push_back(line.toStdString());
    return out;
}

// The started program on its fixed day (14.12.2026) with the receipt printer "PDF-Rcpt" (a PDF printer whose face
// is "Arial"), the customer list on screen, and a journal of December: Ali's and Veli's rows of several kinds,
// and rows just outside the range 1-13 December.
class ReportsPrintTest : public ActivatedFixture
{
public:
    ReportsPrintTest()
    {
        QDir().mkpath(pdfFolder());
        io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Rcpt"),
                        pdfFolder());
        print::Printers::setSystemPrintersEnabled(false);
        print::Printers::resetSelection();
    }
    ~ReportsPrintTest() override
    {
        print::Printer::instance().killDoc();
        print::Printers::resetSelection();
    }

    QString pdfFolder() { return home().file(QStringLiteral("pdf")); }
    // A product name far wider than the order list's first column.
    static QString longName() { return QStringLiteral("Armut Ankara").append(QStringLiteral(" Uzun").repeated(40)); }
    QString file(const char *name) const { return dataFolder() + QLatin1Char('/') + QLatin1String(name); }

    window::Form1 &started()
    {
        window::Form1 &f = start();
        f.show();
        f.ReceiptPrinterName = QStringLiteral("PDF-Rcpt");
        f.CompanyInfo[3] = QStringLiteral("10");
        f.QuantityFormat = QStringLiteral("#,##0.00");
        f.PriceFormat = QStringLiteral("#,##0.00");
        f.BottomLines = 2;
        sql(file("Tablet.mdb"),
            QStringLiteral(
                "INSERT INTO Datam (DigerId, CariKod, CariAd, Tarih, StokKod, StokAd, Durum, Fiyat, Miktar, Tutar) "
                "VALUES ('1', 'A1', 'Ali', '2026-11-30 23:59:59', 'E1', 'Elma', 'Sipariş', 1, 100, 100), "
                "('2', 'A1', 'Ali', '2026-12-01 00:00:00', 'E1', 'Elma', 'Sipariş', 5, 2, 10), "
                "('3', 'A1', 'Ali', '2026-12-02 10:00:00', 'A''1', 'Armut', 'Satış', 4, 3, 12), "
                "('4', 'V1', 'Veli', '2026-12-05 09:00:00', 'A''1', '%1', 'Sipariş', 2.5, 4, 10.5), "
                "('5', 'A1', 'Ali', '2026-12-13 23:59:58', 'A''1', 'Armut', 'İade', 4, 1, 4), "
                "('6', 'A1', 'Ali', '2026-12-13 23:59:59', 'E1', 'Elma', 'Satış', 5, 2, 10), "
                "('7', 'V1', 'Veli', '2026-12-14 00:00:00', 'E1', 'Elma', 'Satış', 5, 50, 250)")
                .arg(longName()));
        f.DTPicker2.at(0)->setValue(QDate(2026, 12, 1));
        f.DTPicker2.at(1)->setValue(QDate(2026, 12, 13));
        print::Printer::instance().takeEnded();
        return f;
    }

    // Every report of the reports button, each with what makes it the one printed and its lines in order; `f` as
    // started, its stock cards added.
    struct Report
    {
        const char *name;
        std::function<void()> choose;
        std::vector<std::string> lines; // in order
        const char *probe;              // a text printed at the size plus `above` points, or none
        double above;
    };
    std::vector<Report> everyReport(window::Form1 &f)
    {
        sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, CikanMik, KalanB, KalanA) VALUES "
                              "('E1', 'Elma', 10, 4, 6, 0), ('A''1', 'Armut', 0, 3, 0, 3)");
        f.Label9.at(2)->setCaption(QStringLiteral("22"));
        f.AraVer->setChecked(false);
        return {
            {"order list",
             [&f] {
                 f.CiroChk->setChecked(true);
                 f.CiroYaz.at(1)->setChecked(true);
             },
             {"Sipariş Listesi", "14.12.2026", "Ürün Miktar Fiyat Tutar", "Ali", "Elma 2,00 5,00 10,00",
              "Armut 3,00 4,00 12,00", "Veli", "Ali", "Armut 1,00 4,00 4,00", "Elma 2,00 5,00 10,00",
              "Toplam Tutar 20,50"},
             nullptr,
             0},
            {"turnover",
             [&f] {
                 f.CiroYaz.at(0)->setChecked(true);
                 f.CiroYaz.at(1)->setChecked(false);
             },
             {"Ciro", "01 Aralık 2026 <> 13 Aralık 2026", "Armut 3,00 Kg/Ad", "Elma 2,00 Kg/Ad",
              "Satışlar Toplamı 22,00 TL.", ".", "."},
             "Ciro",
             2},
            {"stock report",
             [&f] {
                 f.CiroChk->setChecked(false);
                 f.StokChk->click();
             },
             {"14 Aralık 2026 Pazartesi", "Stok Durum Raporu", "Armut 0,00 3,00 -3,00", "Elma 10,00 4,00 6,00", ".",
              "."},
             "Elma",
             0},
        };
    }

    std::vector<print::PrintedDocument> press(window::Form1 &f)
    {
        f.Command1->click();
        return print::Printer::instance().takeEnded();
    }
};

// "Sipariş Yazdır": every row of 1 December 00:00:00 to 13 December 23:59:59, a heading at each change of
// customer, and the total of the order rows only; the journal list holds the printed rows afterwards.
TEST_F(ReportsPrintTest, OrderListPrintsTheRangeUnderCustomerHeadingsAndTotalsOrdersOnly)
{
    window::Form1 &f = started();
    f.CiroChk->setChecked(true);
    f.CiroYaz.at(1)->setChecked(true);
    ASSERT_TRUE(f.CariGrid->isVisibleTo(&f));
    const auto documents = press(f);
    ASSERT_EQ(documents.size(), 1u);
    const auto page = lines(documents.front());
    EXPECT_THAT(page, ElementsAre("--- page 1 (PDF-Rcpt, A4, Portrait) ---", "Sipariş Listesi", "14.12.2026",
                                  "Ürün Miktar Fiyat Tutar", "Ali", "Elma 2,00 5,00 10,00", "Armut 3,00 4,00 12,00",
                                  "Veli", ::testing::StartsWith("Armut Ankara"), "Ali", "Armut 1,00 4,00 4,00",
                                  "Elma 2,00 5,00 10,00", "Toplam Tutar 20,50"));

    const print::PrintedDocument &doc = documents.front();
    const print::PrintedText *title = printedText(doc, QStringLiteral("Sipariş Listesi"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->size, 12);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->fontAsked, QStringLiteral("Courier New Tur"));
    const double paper = doc.pages.front().width;
    EXPECT_NEAR(title->x + title->width / 2, paper / 2, 1);
    const print::PrintedText *veli = printedText(doc, QStringLiteral("Veli"));
    ASSERT_NE(veli, nullptr);
    EXPECT_TRUE(veli->underline);
    EXPECT_EQ(veli->size, 8);
    const print::PrintedText *total = printedText(doc, QStringLiteral("Toplam Tutar"));
    ASSERT_NE(total, nullptr);
    EXPECT_FALSE(total->underline);
    // The long name is cut so that it ends before the quantity column.
    const auto &texts = doc.pages.front().texts;
    const auto name = std::find_if(texts.begin(), texts.end(),
                                   [](const print::PrintedText &t) { return t.text.startsWith(u"Armut Ankara"); });
    ASSERT_NE(name, texts.end());
    EXPECT_LT(name->text.size(), longName().size());
    const auto quantity = std::find_if(texts.begin(), texts.end(), [&](const print::PrintedText &t) {
        return t.y == name->y && t.text == u"4,00";
    });
    ASSERT_NE(quantity, texts.end());
    EXPECT_LE(name->x + name->width, quantity->x);

    EXPECT_EQ(f.HareketData->Recordset()->RecordCount(), 5);
    EXPECT_EQ(f.DateCriterion, QStringLiteral("Tarih>=#12/01/2026 00:00:00# And Tarih<=#12/13/2026 23:59:59#"));
    EXPECT_FALSE(f.AdoConn);
    EXPECT_FALSE(f.Frame3->isVisibleTo(&f));
}

TEST_F(ReportsPrintTest, AnEmptyRangePrintsTheFrameOfTheListWithAnEmptyTotal)
{
    window::Form1 &f = started();
    f.CiroChk->setChecked(true);
    f.CiroYaz.at(1)->setChecked(true);
    f.DTPicker2.at(0)->setValue(QDate(2026, 6, 1));
    f.DTPicker2.at(1)->setValue(QDate(2026, 6, 30));
    const auto documents = press(f);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(lines(documents.front()), ElementsAre("--- page 1 (PDF-Rcpt, A4, Portrait) ---", "Sipariş Listesi",
                                                      "14.12.2026", "Ürün Miktar Fiyat Tutar", "Toplam Tutar"));
    EXPECT_EQ(documents.front().pages.front().rules.size(), 2u);
}

// "Ciro": the products sold in the range in the product list's order (by name), a return not taken off, a product
// code with a quote summed like any other; the totals as the turnover view shows them, read past a unit its price
// format wrote, and a zero left out. Read back from the PDF.
TEST_F(ReportsPrintTest, TurnoverListsSoldProductsInListOrderWithTheViewsTotals)
{
    window::Form1 &f = started();
    sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Fiyat) VALUES ('E1', 'Elma', 5), "
                          "('A''1', 'Armut', 4), ('K1', 'Kiraz', 9)");
    f.Label9.at(2)->setCaption(QStringLiteral("22"));
    f.Label9.at(3)->setCaption(QStringLiteral(" 0 "));
    f.Label9.at(4)->setCaption(QStringLiteral("125"));
    f.Label9.at(6)->setCaption(QStringLiteral("0,00 TL"));
    f.Label9.at(8)->setCaption(QStringLiteral("yok"));
    f.Label9.at(10)->setCaption(QStringLiteral("4,00 TL"));
    f.AraVer->setChecked(false);
    f.CiroChk->setChecked(true);
    f.CiroYaz.at(0)->setChecked(true);
    f.CiroYaz.at(1)->setChecked(false);
    const auto documents = press(f);
    ASSERT_EQ(documents.size(), 1u);
    const auto page = lines(documents.front());
    EXPECT_THAT(page, ElementsAre("--- page 1 (PDF-Rcpt, A4, Portrait) ---", "Ciro", "01 Aralık 2026 <> 13 Aralık 2026",
                                  "Armut 3,00 Kg/Ad", "Elma 2,00 Kg/Ad", "Satışlar Toplamı 22,00 TL.",
                                  "K.Kartı Toplamı 125,00 TL.", "Senet Toplamı yok TL.", "İadeler Toplamı 4,00 TL.",
                                  ".", "."));
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_FALSE(f.AdoConn);

    // "Stok İsmi Ayrı Satır": each name on a line of its own.
    f.AraVer->setChecked(true);
    const auto apart = press(f);
    ASSERT_EQ(apart.size(), 1u);
    EXPECT_THAT(lines(apart.front()), ::testing::IsSupersetOf({"Armut", "3,00 Kg/Ad", "Elma", "2,00 Kg/Ad"}));

    const QStringList pdfs = QDir(pdfFolder()).entryList(QDir::Files);
    ASSERT_EQ(pdfs.size(), 2);
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), documents.front().file, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("01 Aralık 2026 <> 13 Aralık 2026"))) << text.toStdString();
    const qsizetype armut = text.indexOf(QStringLiteral("Armut"));
    const qsizetype elma = text.indexOf(QStringLiteral("Elma"));
    EXPECT_GE(armut, 0);
    EXPECT_LT(armut, elma);
    EXPECT_TRUE(text.contains(QStringLiteral("3,00 Kg/Ad")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kiraz")));
}

// The stock-level view on the main list: received, issued and what is left, or "-" and the shortfall.
TEST_F(ReportsPrintTest, StockReportPrintsTheListWithShortfallsNegative)
{
    window::Form1 &f = started();
    sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, GirenMik, CikanMik, KalanB, KalanA) VALUES "
                          "('E1', 'Elma', 10, 4, 6, 0), ('A1', 'Armut', 0, 3, 0, 3), ('K1', 'Kiraz', 0, 0, 0, 0)");
    f.StokChk->click();
    ASSERT_TRUE(f.StokChk->isChecked());
    io::Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(9, 30)));
    const auto documents = press(f);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_THAT(lines(documents.front()),
                ElementsAre("--- page 1 (PDF-Rcpt, A4, Portrait) ---", "05 Mart 2025 Çarşamba", "Stok Durum Raporu",
                            "Armut 0,00 3,00 -3,00", "Elma 10,00 4,00 6,00", "Kiraz 0,00 0,00 -0,00", ".", "."));
    EXPECT_FALSE(f.Frame3->isVisibleTo(&f));
}

// Every report prints at the company file's size when it is one a receipt printer prints, and at the default size
// when it is missing, no number or absurd: its title, then its rows and totals in order, and the connection closed.
TEST_F(ReportsPrintTest, EveryReportPrintsAtTheCompanySizeOrTheDefault)
{
    window::Form1 &f = started();
    for (const Report &report : everyReport(f)) {
        report.choose();
        for (const CompanySizeEntry &size : kCompanySizeEntries) {
            SCOPED_TRACE(std::string(report.name) + " at \"" + size.entry + "\"");
            f.CompanyInfo[3] = QString::fromUtf8(size.entry);
            const auto documents = press(f);
            EXPECT_EQ(documents.size(), 1u);
            EXPECT_TRUE(holdsInOrder(documents.empty() ? QStringList() : documents.front().textView(), report.lines));
            if (report.probe) {
                const print::PrintedText *probe = documents.empty()
                                                      ? nullptr
                                                      : printedText(documents.front(), QString::fromUtf8(report.probe));
                EXPECT_EQ(probe ? probe->size : 0, size.size + report.above);
            }
            EXPECT_FALSE(print::Printer::instance().documentOpen());
            EXPECT_FALSE(f.AdoConn);
        }
    }
}

// Every report prints whatever paper entry the receipt printer's choice left, on the printer's own paper: the
// stored receipt paper is the receipts' alone.
TEST_F(ReportsPrintTest, EveryReportPrintsWhateverReceiptPaperIsStored)
{
    window::Form1 &f = started();
    for (const Report &report : everyReport(f)) {
        report.choose();
        for (const ReceiptPaperEntry &paper : kReceiptPaperEntries) {
            SCOPED_TRACE(std::string(report.name) + storeReceiptPaper(QString::fromLatin1(kExe), paper));
            const auto documents = press(f);
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(holdsInOrder(documents.front().textView(), report.lines));
            EXPECT_EQ(documents.front().textView().value(0), QStringLiteral("--- page 1 (PDF-Rcpt, A4, Portrait) ---"));
        }
    }
    EXPECT_TRUE(messages().shown().empty());
}

// An unknown receipt printer: a press with a report due prints nothing and shows nothing, also in FTP mode; with
// the list hidden the turnover view only toggles the panel and leaves no connection open.
TEST_F(ReportsPrintTest, UnknownPrinterPrintsNothingAndAHiddenListOnlyTogglesThePanel)
{
    window::Form1 &f = started();
    f.CiroChk->setChecked(true);
    f.ReceiptPrinterName = QStringLiteral("Yok");
    for (const bool ftp : {false, true}) {
        SCOPED_TRACE(ftp ? "ftp mode" : "turnover");
        f.FtpVar->setChecked(ftp);
        EXPECT_TRUE(press(f).empty());
        EXPECT_FALSE(f.Frame3->isVisibleTo(&f));
    }
    f.FtpVar->setChecked(false);
    f.ReceiptPrinterName = QStringLiteral("PDF-Rcpt");
    f.CariGrid->hide();
    EXPECT_TRUE(press(f).empty());
    EXPECT_TRUE(f.Frame3->isVisibleTo(&f));
    EXPECT_FALSE(f.AdoConn);
}

} // namespace
