/*
 * Records output as pages in memory and replays them on a render target when the document ends.
 * Texts go through put(), and they, rules, pictures and barcodes reach the page through output(),
 * which opens the document on first use. Font, paper and position are state shared by later calls:
 * a page copies its paper when it begins, and a text copies its font and position when it is
 * printed. endDoc() moves the pages out, has the target draw them and then keeps the document in
 * m_ended.
 */
#include "platform/print/Printer.h"

#include "platform/print/Code128.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterFonts.h"
#include "platform/print/RenderTarget.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

namespace {

// The most ended documents kept for reading back; older ones are dropped.
constexpr std::size_t kKeptDocuments = 100;

// Converts through inches: 25.4 mm and 1440 twips each. A4, 210 by 297 mm, gives about 11906 by
// 16838 twips, and landscape swaps the two.
QSizeF paperTwips(QPageSize::PageSizeId id, bool landscape)
{
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    const QSizeF twips(mm.width() / 25.4 * 1440, mm.height() / 25.4 * 1440);
    return landscape ? twips.transposed() : twips;
}

} // namespace

Printer &Printer::instance()
{
    static Printer printer;
    return printer;
}

// Runs inside the static initialiser of instance(), so nothing startOver() calls,
// Printers::current() included, may call instance() again.
Printer::Printer()
{
    startOver();
}

// Resets the settings and cancels the open document, but leaves m_ended alone, so documents
// already ended can still be read back.
void Printer::startOver()
{
    m_document.reset();
    m_printer = Printers::current();
    m_fontName = m_printer ? m_printer->defaultFont : QStringLiteral("Arial");
    m_fontSize = 10;
    m_bold = m_underline = m_strikethrough = false;
    m_quality = 0;
    m_drawWidth = 1;
    m_paperNumber = 9;
    m_paper = QPageSize::A4;
    m_paperLandscape = false;
    m_orientation = kPortrait;
    m_x = m_y = 0;
    attach(m_printer);
    // A4 stands unless a system printer reports a valid default paper. A paper without a number in
    // the table is still used, and its number then reads 0.
    if (m_printer && !m_printer->isPdf()) {
        const QPageSize size = QPrinterInfo::printerInfo(m_printer->name).defaultPageSize();
        if (size.isValid()) {
            m_paper = size.id();
            m_paperNumber = numberOfPaper(m_paper).value_or(0);
        }
    }
}

// Changes only the printer and its margins; font, paper and position stay, which lets output()
// call it without losing what the caller has set.
void Printer::attach(const std::optional<PrinterEntry> &printer)
{
    m_printer = printer;
    std::fill(std::begin(m_margins), std::end(m_margins), 0.0);
    if (m_printer && !m_printer->isPdf()) {
        QPrinter probe(QPrinterInfo::printerInfo(m_printer->name), QPrinter::HighResolution);
        // A point is 20 twips (1440 / 72), so a margin of 18 points becomes 360.
        const QMarginsF margins = probe.pageLayout().margins(QPageLayout::Point);
        m_margins[0] = margins.left() * 20;
        m_margins[1] = margins.top() * 20;
        m_margins[2] = margins.right() * 20;
        m_margins[3] = margins.bottom() * 20;
    }
}

void Printer::setFont(const QString &name, double size)
{
    m_fontName = name;
    setFontSize(size);
    m_bold = m_underline = m_strikethrough = false;
}

void Printer::setFontSize(double points)
{
    // Zero or a negative size keeps the old one, also when it comes through setFont().
    if (points > 0)
        m_fontSize = points;
}

void Printer::setPaperSize(int number)
{
    const std::optional<Paper> paper = paperByNumber(number);
    if (!paper)
        return;
    m_paperNumber = number;
    m_paper = paper->size;
    m_paperLandscape = paper->landscape;
}

// A paper that is landscape by its number overrides the orientation set. m_orientation is kept
// underneath and counts again once a portrait paper is chosen.
int Printer::orientation() const
{
    return m_paperLandscape ? kLandscape : m_orientation;
}

void Printer::setOrientation(int orientation)
{
    if (orientation == kPortrait || orientation == kLandscape)
        m_orientation = orientation;
}

double Printer::width() const
{
    return paperTwips(m_paper, orientation() == kLandscape).width();
}

double Printer::height() const
{
    return paperTwips(m_paper, orientation() == kLandscape).height();
}

double Printer::scaleWidth() const
{
    return width() - m_margins[0] - m_margins[2];
}

double Printer::scaleHeight() const
{
    return height() - m_margins[1] - m_margins[3];
}

// The reference lasts until a call made after a font setting changed, because emplace() then
// replaces the object it points to.
const MeasuredFont &Printer::measured() const
{
    if (!m_measured || !m_measured->matches(m_fontName, m_fontSize, m_bold, m_underline, m_strikethrough))
        m_measured.emplace(m_fontName, m_fontSize, m_bold, m_underline, m_strikethrough);
    return *m_measured;
}

double Printer::textWidth(const QString &text) const
{
    return measured().width(text);
}

double Printer::textHeight() const
{
    return measured().height();
}

int Printer::page() const
{
    return m_document ? int(m_document->pages.size()) : 0;
}

QString Printer::deviceName() const
{
    return m_printer ? m_printer->name : QString();
}

// Needs an open document. The paper is copied here, so a later setPaperSize() or setOrientation()
// does not alter a page already begun.
void Printer::beginPage()
{
    PrintedPage page;
    page.paper = m_paper;
    page.orientation = orientation();
    page.width = width();
    page.height = height();
    m_document->pages.push_back(std::move(page));
}

// The reference points into the page vector, and the next beginPage() may move its elements, so
// fetch it again after any page break.
PrintedPage &Printer::output()
{
    if (!m_document) {
        // The printer list may have changed since the last document (a PDF printer set up meanwhile).
        const std::optional<PrinterEntry> now = Printers::current();
        // Reattaching only on a change of name or kind avoids probing the printer's margins again
        // for every document.
        if (!now || !m_printer || now->name != m_printer->name || now->kind != m_printer->kind)
            attach(now);
        // Thrown before m_document is filled, so a failed first output leaves no open document.
        if (!m_printer)
            throw PrintError(QStringLiteral("no printer is installed"));
        m_document.emplace();
        m_document->printer = m_printer->name;
        beginPage();
    }
    return m_document->pages.back();
}

// Keeps the face asked for beside the face used: the target builds its font from the former and so
// gets the same measures. y is the top of the text, not its baseline.
PrintedText Printer::textItem(const QString &text) const
{
    const MeasuredFont &font = measured();
    PrintedText item;
    item.x = m_x;
    item.y = m_y;
    item.width = font.width(text);
    item.height = font.height();
    item.text = text;
    item.fontAsked = m_fontName;
    item.fontUsed = font.face();
    item.size = m_fontSize;
    item.bold = m_bold;
    item.underline = m_underline;
    item.strikethrough = m_strikethrough;
    return item;
}

void Printer::put(const QString &text, bool keepLine)
{
    const double height = textHeight();
    // On a PDF printer with A4 paper, a text 200 high at y 16700 would end at 16900, past 16838,
    // and moves to a new page. At y 0 there is no break, since a text taller than the page would
    // only leave an empty page behind.
    if (m_document && m_y > 0 && m_y + height > scaleHeight())
        newPage();
    // Fetched after the possible page break, and for an empty text too, so a blank line also opens
    // the document.
    PrintedPage &page = output();
    const PrintedText item = textItem(text);
    if (!text.isEmpty())
        page.texts.push_back(item);
    if (keepLine) {
        m_x += item.width;
    } else {
        m_x = 0;
        m_y += height;
    }
}

void Printer::print(const QString &text)
{
    put(text, false);
}

void Printer::printKeep(const QString &text)
{
    put(text, true);
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    output().rules.push_back({x1, y1, x2, y2, m_drawWidth});
    // The current position moves to the end of the rule, so the next text starts there.
    m_x = x2;
    m_y = y2;
}

void Printer::paintPicture(const QImage &picture, double x, double y, double width, double height)
{
    // Returning before output() keeps an empty picture from opening a document.
    if (picture.isNull())
        return;
    // A picture's natural size is its size at its own resolution.
    const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 3780;
    const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 3780;
    // Pixels over dots per metre give metres, then inches, then twips. At 3780 dots per metre,
    // about 96 an inch, a picture 96 pixels wide comes out about 1440 twips wide.
    const double w = width > 0 ? width : picture.width() / dpmX / 0.0254 * 1440;
    const double h = height > 0 ? height : picture.height() / dpmY / 0.0254 * 1440;
    output().pictures.push_back({x, y, w, h, picture});
}

bool Printer::barcode128(const QString &data, double x, double y, double width, double height)
{
    const std::optional<Code128Bars> bars = encodeCode128(data);
    // Checked before output(), so a refused barcode neither opens a document nor adds a page.
    if (!bars || width <= 0 || height <= 0)
        return false;
    PrintedBarcode item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.data = data;
    item.bars = bars->bars;
    item.modules = bars->modules;
    output().barcodes.push_back(std::move(item));
    return true;
}

void Printer::newPage()
{
    // Opens the document if there is none, so newPage() as the first call yields an empty page 1
    // and continues on page 2.
    output();
    beginPage();
    m_x = 0;
    m_y = 0;
}

void Printer::killDoc()
{
    m_document.reset();
    m_x = m_y = 0;
}

void Printer::endDoc()
{
    if (!m_document)
        return;
    // Moved out and closed before any drawing, so whatever fails below, the next output starts a
    // fresh document.
    PrintedDocument document = std::move(*m_document);
    killDoc();
    std::unique_ptr<RenderTarget> target;
    try {
        target = makeTarget(*m_printer);
        for (const PrintedPage &page : document.pages) {
            target->beginPage(page);
            // Items are replayed by kind, not in the order they were printed: within a page,
            // pictures come last and cover what lies under them.
            for (const PrintedText &t : page.texts)
                target->text(t);
            for (const PrintedRule &r : page.rules)
                target->rule(r);
            for (const PrintedBarcode &b : page.barcodes)
                target->barcode(b);
            for (const PrintedPicture &p : page.pictures)
                target->picture(p);
        }
        document.file = target->finish();
    } catch (const std::exception &error) {
        // target is still null when makeTarget() itself threw.
        if (target)
            target->abandon();
        throw PrintError(QString::fromStdString(error.what()));
    }
    m_ended.push_back(std::move(document));
    // The 101st document pushes out the oldest.
    if (m_ended.size() > kKeptDocuments)
        m_ended.erase(m_ended.begin());
}

std::vector<PrintedDocument> Printer::takeEnded()
{
    return std::exchange(m_ended, {});
}

} // namespace print
