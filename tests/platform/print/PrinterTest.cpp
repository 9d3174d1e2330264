/*
 * Prints through the shared Printer object and checks the outcome twice: in the record that
 * takeEnded returns and in the PDF itself, read back with outside tools (pdftotext, pdfinfo,
 * pdftoppm and zbarimg). Printing calls fill the open document; endDoc sends the recorded items to
 * a render target, so errors in writing appear there and not at print. Positions are in twips,
 * 1440 to the inch, while the PDF tools report points, 72 to the inch. The fixture gives a fresh
 * folder with one PDF printer, which is why most tests expect exactly one file and one ended
 * document.
 */
#include "platform/print/Printer.h"

#include "PdfPrinterFixture.h"

#include "platform/io/SettingsStore.h"
#include "platform/print/PrintError.h"
#include "platform/print/Printers.h"
#include "platform/print/RenderTarget.h"
#include "support/CaseName.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using print::Printer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The right edges (xMax, in points) of the words of a PDF page whose text is one of `words`.
std::map<QString, double> rightEdges(const QString &bboxHtml, const QStringList &words)
{
    // Words that are not found are simply missing from the map, so callers check its size. If a
    // word occurs twice, the later one wins.
    std::map<QString, double> edges;
    // Capture 2 is xMax and capture 3 the text. Static, so the pattern is built once.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = word.globalMatch(bboxHtml); it.hasNext();) {
        const auto match = it.next();
        if (words.contains(match.captured(3)))
            edges[match.captured(3)] = match.captured(2).toDouble();
    }
    return edges;
}

int pageCount(const QString &pdf)
{
    // A line such as "Pages: 3" gives 3. Without such a line the result is -1, which no real page
    // count equals.
    const QString info = PdfPrinterFixture::run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

} // namespace

using PrinterOnPdf = PdfPrinterFixture;

// What a receipt needs of the page: Turkish letters in the substituted face, figures that end exactly where they
// were right-aligned, and a barcode a scanner reads; the recorded document reads the same.
TEST_F(PrinterOnPdf, TurkishTextRightAlignedFiguresAndTheBarcodeReadBackFromThePdf)
{
    Printer &p = Printer::instance();
    p.setFont(QStringLiteral("MS Sans Serif"), 10);
    // The start is half of the space the text leaves free. The width depends on the current font,
    // so the font has to be set before this is called.
    const auto centred = [&p](const QString &text) {
        p.setCurrentX((p.scaleWidth() - p.textWidth(text)) / 2);
        p.print(text);
    };
    centred(QStringLiteral("Bağdat Cad. 1"));
    centred(QStringLiteral("Kadıköy"));
    const double edge = p.scaleWidth() - 600;
    const QStringList amounts = {QStringLiteral("1.234,56"), QStringLiteral("7,00"), QStringLiteral("12.345,00")};
    for (const QString &amount : amounts) {
        p.setCurrentX(600);
        // printKeep leaves the line open, so the amount printed next lands beside the word; print
        // then ends the line.
        p.printKeep(QStringLiteral("Şeker"));
        // Starting one text width before the edge makes amounts of different lengths end at the
        // same place.
        p.setCurrentX(edge - p.textWidth(amount));
        p.print(amount);
    }
    const double y = p.currentY();
    // Centres a symbol 2085 twips wide, moves it 180 to the right, and sets it 100 below the last
    // line.
    ASSERT_TRUE(p.barcode128(QStringLiteral("01000042"), (p.scaleWidth() - 2085) / 2 + 180, y + 100, 2085, 765));
    p.endDoc();

    const std::vector<print::PrintedDocument> ended = p.takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_THAT(ended.front().textView(),
                ElementsAre("--- page 1 (PDF-Rcpt, A4, Portrait) ---", "Bağdat Cad. 1", "Kadıköy", "Şeker 1.234,56",
                            "Şeker 7,00", "Şeker 12.345,00", "[Code128 01000042]"));
    // The record keeps both the font the caller asked for and the one it was drawn with.
    const print::PrintedText &first = ended.front().pages.front().texts.front();
    EXPECT_EQ(first.fontAsked, "MS Sans Serif");
    EXPECT_EQ(first.fontUsed, "DejaVu Sans");

    const QString pdf = onlyPdf();
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(ended.front().file, pdf);
    const QString layout = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_THAT(layout.toStdString(), HasSubstr("Bağdat Cad. 1"));
    EXPECT_THAT(layout.toStdString(), HasSubstr("Kadıköy"));

    // This mode of pdftotext lists each word with its box, which the plain text output does not
    // give.
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const std::map<QString, double> edges = rightEdges(bbox, amounts);
    // Stops when an amount is missing; the loop below would silently pass over it.
    ASSERT_EQ(edges.size(), 3u) << bbox.toStdString();
    // Twenty twips make a point. On A4 the page is about 11905.5 twips wide, the edge lies at
    // 11305.5, and the figures must end near 565.3 points.
    for (const auto &[amount, xMax] : edges)
        EXPECT_NEAR(xMax, edge / 20, 0.25) << amount.toStdString();

    // A folder of its own, so the pictures do not count as files of the printer.
    QTemporaryDir pictures;
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, pictures.filePath("page")});
    // pdftoppm adds the page number to the name, so the picture is looked up and not named here.
    const QStringList pngs = QDir(pictures.path()).entryList({QStringLiteral("*.png")});
    ASSERT_EQ(pngs.size(), 1);
    // zbarimg puts the kind of symbol before the text, so the check covers the kind as well as the
    // content.
    const QString decoded = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), pictures.filePath(pngs.first())});
    EXPECT_EQ(decoded.trimmed(), "CODE-128:01000042");
}

// One paper number with an orientation and the page expected from them. Width and height are those
// of the page as turned: A4 landscape is 297 by 210.
struct PaperCase
{
    const char *name;
    int number;
    int orientation; // as set after the paper
    const char *paper;
    const char *orientationName;
    double widthMm;
    double heightMm;
};

// gtest finds this by argument-dependent lookup and prints the name in messages; otherwise it
// would show the bytes of the struct. It must therefore stay in the namespace of PaperCase.
void PrintTo(const PaperCase &c, std::ostream *out)
{
    *out << c.name;
}

class PaperTable : public PdfPrinterFixture, public ::testing::WithParamInterface<PaperCase>
{
};

// The paper numbers the programs store, with the orientation: the page the PDF gets and the width the layout
// code reads from ScaleWidth.
TEST_P(PaperTable, NumberAndOrientationGiveThePage)
{
    const PaperCase &c = GetParam();
    Printer &p = Printer::instance();
    // Both settings come before the first print, because a page already begun keeps its paper.
    p.setPaperSize(c.number);
    p.setOrientation(c.orientation);
    // Millimetres to inches to twips: 210 mm gives about 11905.5. One twip of rounding is allowed.
    EXPECT_NEAR(p.scaleWidth(), c.widthMm / 25.4 * 1440, 1.0);
    EXPECT_NEAR(p.scaleHeight(), c.heightMm / 25.4 * 1440, 1.0);
    p.print(QStringLiteral("Sayfa"));
    p.endDoc();

    const std::vector<print::PrintedDocument> ended = p.takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front().textView().first(),
              QStringLiteral("--- page 1 (PDF-Rcpt, %1, %2) ---").arg(c.paper, c.orientationName));
    const QString info = run(QStringLiteral("pdfinfo"), {onlyPdf()});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // The same size in points: 210 mm gives about 595.3.
    EXPECT_NEAR(size.captured(1).toDouble(), c.widthMm / 25.4 * 72, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), c.heightMm / 25.4 * 72, 1.0);
}

// Number 78 stays landscape although orientation 1 is set after it, and the unknown 4242 leaves
// the page at A4 portrait.
INSTANTIATE_TEST_SUITE_P(Papers, PaperTable,
                         ::testing::Values(PaperCase{"LetterPortrait", 1, 1, "Letter", "Portrait", 215.9, 279.4},
                                           PaperCase{"LegalPortrait", 5, 1, "Legal", "Portrait", 215.9, 355.6},
                                           PaperCase{"A3Portrait", 8, 1, "A3", "Portrait", 297, 420},
                                           PaperCase{"A4Landscape", 9, 2, "A4", "Landscape", 297, 210},
                                           PaperCase{"A5Portrait", 11, 1, "A5", "Portrait", 148, 210},
                                           PaperCase{"A6Portrait", 70, 1, "A6", "Portrait", 105, 148},
                                           PaperCase{"A5TurnedIsLandscape", 78, 1, "A5", "Landscape", 210, 148},
                                           PaperCase{"UnknownNumberKeepsA4", 4242, 1, "A4", "Portrait", 210, 297}),
                         support::CaseNamed());

// A line that would pass the bottom starts the next page at the top; an explicit page break does too, and the
// paper set between pages applies to the page begun after it.
TEST_F(PrinterOnPdf, LinesPastTheBottomAndPageBreaksStartNewPages)
{
    Printer &p = Printer::instance();
    p.setFont(QStringLiteral("Arial"), 10);
    // The cast cuts off the fraction, leaving the number of whole lines that fit. If 70.4 line
    // heights fit, 70 lines fill the page and the 71st must open page 2.
    const int perPage = int(p.scaleHeight() / p.textHeight());
    for (int i = 1; i <= perPage + 1; ++i)
        p.print(QStringLiteral("Satır %1").arg(i));
    EXPECT_EQ(p.page(), 2);
    // One line has been printed on page 2 from the very top, so the position is exactly one line
    // height.
    EXPECT_DOUBLE_EQ(p.currentY(), p.textHeight());
    p.setPaperSize(78);
    p.newPage();
    p.print(QStringLiteral("Son sayfa"));
    p.endDoc();

    const std::vector<print::PrintedDocument> ended = p.takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    const auto &pages = ended.front().pages;
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].texts.size(), std::size_t(perPage));
    ASSERT_EQ(pages[1].texts.size(), 1u);
    EXPECT_EQ(pages[1].texts.front().text, QStringLiteral("Satır %1").arg(perPage + 1));
    EXPECT_EQ(pages[1].texts.front().y, 0);
    // Page 2 was already open when the paper was changed, so it stays A4.
    EXPECT_EQ(pages[1].paper, QPageSize::A4);
    EXPECT_EQ(pages[2].paper, QPageSize::A5);
    // No orientation was set here; the paper number alone brought the landscape page.
    EXPECT_EQ(pages[2].orientation, 2);
    EXPECT_EQ(pageCount(onlyPdf()), 3);
}

namespace {

// Passes the items on to the real target and fails at the n-th one.
class FailingTarget : public print::RenderTarget
{
public:
    // Takes over the real target. `failAt` counts from 1, and 0 would never fail.
    FailingTarget(std::unique_ptr<print::RenderTarget> real, int failAt) : m_real(std::move(real)), m_failAt(failAt) {}
    // Beginning a page does not count as an item.
    void beginPage(const print::PrintedPage &page) override { m_real->beginPage(page); }
    void text(const print::PrintedText &item) override
    {
        // Counting comes before passing on, so the item that fails never reaches the real target.
        count();
        m_real->text(item);
    }
    void rule(const print::PrintedRule &item) override
    {
        count();
        m_real->rule(item);
    }
    void barcode(const print::PrintedBarcode &item) override
    {
        count();
        m_real->barcode(item);
    }
    void picture(const print::PrintedPicture &item) override
    {
        count();
        m_real->picture(item);
    }
    QString finish() override { return m_real->finish(); }
    // Has to reach the real target, which holds the output begun so far.
    void abandon() noexcept override { m_real->abandon(); }

private:
    void count()
    {
        // With a limit of 3, items 1 and 2 pass and the third throws. The test is for equality, so
        // it fires at that one item and not at those after it.
        if (++m_items == m_failAt)
            throw print::PrintError(QStringLiteral("the back-end failed"));
    }
    std::unique_ptr<print::RenderTarget> m_real;
    int m_failAt;
    int m_items = 0;
};

} // namespace

// A back-end that fails in the middle of a document leaves no file, not even a partial one, and nothing of that
// document reaches the next one.
TEST_F(PrinterOnPdf, ABackEndFailingMidwayLeavesNoPdfAndTheNextDocumentClean)
{
    // Wraps the normal paint target, so two items really are drawn before the failure.
    print::setTargetFactory([](const print::PrinterEntry &printer) {
        return std::make_unique<FailingTarget>(print::makePaintTarget(printer), 3);
    });
    Printer &p = Printer::instance();
    for (int i = 1; i <= 5; ++i)
        p.print(QStringLiteral("Birinci belge %1").arg(i));
    p.line(0, p.currentY(), 1000, p.currentY());
    // The five texts and the line were accepted without error; the third item fails only when the
    // document is drawn.
    EXPECT_THROW(p.endDoc(), print::PrintError);
    EXPECT_TRUE(files().isEmpty()) << files().join(u',').toStdString();
    EXPECT_FALSE(p.documentOpen());
    // The failed document is closed and does not appear among the ended ones.
    EXPECT_TRUE(p.takeEnded().empty());

    // An empty factory brings back the normal target. The single page and single text below show
    // that nothing was left over from the failed document.
    print::setTargetFactory({});
    p.print(QStringLiteral("İkinci belge"));
    p.endDoc();
    const QString pdf = onlyPdf();
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).trimmed(), "İkinci belge");
    const std::vector<print::PrintedDocument> ended = p.takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_THAT(ended.front().textView(), ElementsAre("--- page 1 (PDF-Rcpt, A4, Portrait) ---", "İkinci belge"));
}

// A cancelled document and one that cannot be written leave nothing; with no printer at all, printing fails.
TEST_F(PrinterOnPdf, CancelledUnwritableAndPrinterlessDocumentsLeaveNothing)
{
    Printer &p = Printer::instance();
    p.print(QStringLiteral("İptal edilen"));
    p.killDoc();
    // After killDoc no document is open, so endDoc has nothing to write and must not throw either.
    p.endDoc();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(p.takeEnded().empty());

    // Registers a printer whose folder has not been made. It can still be selected and printed to;
    // the error comes when the document is written.
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("Kayıp"),
                    m_home.file(QStringLiteral("yok/klasör")));
    ASSERT_TRUE(print::SelectPrinter(QStringLiteral("Kayıp")));
    p.print(QStringLiteral("Yazılamayan"));
    EXPECT_THROW(p.endDoc(), print::PrintError);
    EXPECT_FALSE(p.documentOpen());
    EXPECT_TRUE(p.takeEnded().empty());

    // Given no key, this removes the whole section, so both PDF printers go. With the system's
    // printers switched off by the fixture, none is left.
    io::DeleteSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"));
    // Drops the selection made above, so that current() has to look for a printer again.
    print::Printers::resetSelection();
    EXPECT_FALSE(print::Printers::current());
    // Without a printer the error comes at the first print, not at endDoc, and no document is
    // opened.
    EXPECT_THROW(p.print(QStringLiteral("Yazıcı yok")), print::PrintError);
    EXPECT_FALSE(p.documentOpen());
}

// The printers in their order with their default fonts; the first PDF printer is current before any selection,
// and a selection needs the exact device name.
TEST_F(PrinterOnPdf, PdfPrintersFromTheSettingsStoreAndExactSelection)
{
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Fatura"),
                    folder());
    // The default font is stored under the printer's name; PDF-Rcpt has no entry and gets Arial.
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Font"), QStringLiteral("PDF-Fatura"),
                    QStringLiteral("Courier New Tur"));
    const std::vector<print::PrinterEntry> printers = print::Printers::installed();
    ASSERT_EQ(printers.size(), 2u);
    // PDF-Rcpt was saved first, by the fixture, and stays first although PDF-Fatura comes before
    // it in the alphabet.
    EXPECT_EQ(printers[0].name, "PDF-Rcpt");
    EXPECT_EQ(printers[0].defaultFont, "Arial");
    EXPECT_EQ(printers[1].name, "PDF-Fatura");
    EXPECT_EQ(printers[1].defaultFont, "Courier New Tur");
    EXPECT_EQ(print::Printers::current()->name, "PDF-Rcpt");

    // Another case or an empty name is refused, and a refused selection leaves the current printer
    // as it was.
    EXPECT_FALSE(print::SelectPrinter(QStringLiteral("pdf-fatura")));
    EXPECT_FALSE(print::SelectPrinter(QString()));
    EXPECT_EQ(print::Printers::current()->name, "PDF-Rcpt");
    ASSERT_TRUE(print::SelectPrinter(QStringLiteral("PDF-Fatura")));
    Printer &p = Printer::instance();
    EXPECT_EQ(p.deviceName(), "PDF-Fatura");
    // No font was set in this test, so the name comes from the selected printer.
    EXPECT_EQ(p.fontName(), "Courier New Tur");
    p.print(QStringLiteral("Çek"));
    p.endDoc();
    const std::vector<print::PrintedDocument> ended = p.takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    // A fixed-width font is replaced by a fixed-width one, unlike the DejaVu Sans used for MS Sans
    // Serif.
    EXPECT_EQ(ended.front().pages.front().texts.front().fontUsed, "DejaVu Sans Mono");
}

// Items that share height read as one line left to right, whatever order they were printed in; a text that
// Code 128 cannot carry gives no barcode.
TEST_F(PrinterOnPdf, TextViewJoinsOverlappingItemsAndRefusesUnencodableBarcodes)
{
    Printer &p = Printer::instance();
    // The right-hand text is printed first, at the top of the page. The left-hand one follows 40
    // twips lower, so their heights overlap and they form one line, ordered by position: 100
    // before 3000.
    p.setCurrentX(3000);
    p.printKeep(QStringLiteral("  sağda  "));
    p.setCurrentX(100);
    p.setCurrentY(40);
    p.setFontBold(true);
    p.print(QStringLiteral("solda"));
    // Ğ has no place in Code 128, and an empty text has nothing to encode. Both calls return false
    // and add no barcode to the page.
    EXPECT_FALSE(p.barcode128(QStringLiteral("Ğ1"), 0, p.currentY(), 2000, 700));
    EXPECT_FALSE(p.barcode128(QString(), 0, p.currentY(), 2000, 700));
    p.print(QStringLiteral("alt"));
    p.endDoc();
    const std::vector<print::PrintedDocument> ended = p.takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    // The blanks around "sağda" are gone: the joined line has a single space between its items.
    EXPECT_THAT(ended.front().pages.front().textLines(), ElementsAre("solda sağda", "alt"));
    EXPECT_TRUE(ended.front().pages.front().barcodes.empty());
}
