/*
 * Draws a finished document with QPainter, either into a PDF file or on a system printer.
 * Coordinates are used as twips without scaling, because the printer's resolution is set to 1440.
 * A PDF is painted item by item into a temporary file that finish() renames; for a system printer
 * the pages are collected and painted in finish(). After a failure, abandon() ends the painter and
 * removes the temporary file. A factory set by the caller can replace this target.
 */
#include "platform/print/RenderTarget.h"

#include "platform/io/Clock.h"
#include "platform/io/HeapTuning.h"
#include "platform/io/SafeFileName.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <optional>

namespace print {

namespace {

TargetFactory &factory()
{
    static TargetFactory f;
    return f;
}

// The page size is given upright and the orientation turns it, so a landscape page must not arrive
// with its size already swapped.
QPageLayout layoutOf(const PrintedPage &page, const QMarginsF &margins)
{
    return QPageLayout(QPageSize(page.paper), page.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
}

// Paints texts, setting the painter's font only when a text's font differs from the one before.
class TextPainter
{
public:
    void paint(QPainter &painter, const PrintedText &t)
    {
        // The painter's own font is compared as well, because a cached m_font says nothing about
        // what this painter is currently set to.
        if (!m_font || !m_font->matches(t.fontAsked, t.size, t.bold, t.underline, t.strikethrough)
            || painter.font() != m_font->font()) {
            m_font.emplace(t.fontAsked, t.size, t.bold, t.underline, t.strikethrough);
            painter.setFont(m_font->font());
        }
        painter.setPen(Qt::black);
        // drawText() takes the baseline while t.y is the top: with an ascent of 190, a text at y
        // 600 is drawn at 790.
        painter.drawText(QPointF(t.x, t.y + m_font->ascent()), t.text);
    }

private:
    std::optional<MeasuredFont> m_font;
};

void paintRule(QPainter &painter, const PrintedRule &r)
{
    // Flat caps end the rule exactly at its end points; square caps would lengthen it by half its
    // width at each end.
    painter.setPen(QPen(Qt::black, std::max(1, r.width) * kTwipsPerPixel, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2));
}

void paintBarcode(QPainter &painter, const PrintedBarcode &b)
{
    if (b.modules <= 0)
        return;
    // Bars are counted in modules: a box 2020 wide with 101 modules gives 20 a module, so a bar at
    // start 2 and width 1 begins 40 from the left and is 20 wide.
    const double unit = b.width / b.modules;
    for (const auto &[start, width] : b.bars)
        painter.fillRect(QRectF(b.x + start * unit, b.y, width * unit, b.height), Qt::black);
}

void paintPicture(QPainter &painter, const PrintedPicture &p)
{
    painter.drawImage(QRectF(p.x, p.y, p.width, p.height), p.image);
}

// A PDF printer paints as the items come; a system printer keeps the pages and paints them all at finish().
class PaintTarget : public RenderTarget
{
public:
    explicit PaintTarget(PrinterEntry printer) : m_entry(std::move(printer)), m_printer(QPrinter::HighResolution)
    {
        io::keepFreedHeap();
    }

    ~PaintTarget() override { abandon(); }

    // For a system printer the page is copied with the items it already holds, so it must be
    // complete when passed in. That is also why the item methods below do nothing for such a
    // printer.
    void beginPage(const PrintedPage &page) override
    {
        if (!m_entry.isPdf()) {
            m_pages.push_back(page);
            return;
        }
        // The first page opens the file and starts the painter; later ones only break the page.
        if (!m_painter.isActive())
            open(page);
        else
            nextPage(page);
    }

    void text(const PrintedText &item) override
    {
        if (m_entry.isPdf())
            m_texts.paint(m_painter, item);
    }
    void rule(const PrintedRule &item) override
    {
        if (m_entry.isPdf())
            paintRule(m_painter, item);
    }
    void barcode(const PrintedBarcode &item) override
    {
        if (m_entry.isPdf())
            paintBarcode(m_painter, item);
    }
    void picture(const PrintedPicture &item) override
    {
        if (m_entry.isPdf())
            paintPicture(m_painter, item);
    }

    QString finish() override
    {
        if (!m_entry.isPdf())
            return sendToSystem();
        if (!m_painter.isActive())
            throw PrintError(QStringLiteral("the document has no page"));
        // The painter must end before the size is read, since ending it completes the file.
        if (!m_painter.end() || QFileInfo(m_temporary).size() <= 0)
            throw PrintError(QStringLiteral("%1 could not be written").arg(m_temporary));
        const QString target = freeName();
        // QFile::rename() does not overwrite an existing file. If it fails, m_temporary keeps its
        // value, so abandon() can still remove the partial file.
        if (!QFile::rename(m_temporary, target))
            throw PrintError(QStringLiteral("%1 could not be put in place").arg(target));
        // With the name cleared, the abandon() in the destructor finds nothing to remove.
        m_temporary.clear();
        return target;
    }

    // May run twice, once after an error and again from the destructor; the second call finds the
    // state already cleared.
    void abandon() noexcept override
    {
        if (m_painter.isActive())
            m_painter.end();
        if (!m_temporary.isEmpty())
            QFile::remove(m_temporary);
        m_temporary.clear();
        m_pages.clear();
    }

private:
    void setUp(const PrintedPage &page)
    {
        m_printer.setResolution(1440);
        if (m_entry.isPdf()) {
            m_printer.setOutputFormat(QPrinter::PdfFormat);
            // Full page with no margins puts the origin at the paper's corner, matching the zero
            // margins Printer uses for PDF printers.
            m_printer.setFullPage(true);
            m_printer.setPageLayout(layoutOf(page, {}));
        } else {
            // Set before the margins are read, so that they are the named printer's own.
            m_printer.setPrinterName(m_entry.name);
            m_printer.setPageLayout(layoutOf(page, m_printer.pageLayout().margins(QPageLayout::Millimeter)));
        }
        m_printer.setDocName(m_entry.name);
        m_printer.setCreator(QStringLiteral("Velmaris"));
    }

    void open(const PrintedPage &page)
    {
        const QDir folder(m_entry.folder);
        // Checked before m_temporary is set, so this failure leaves no file to clean up.
        if (m_entry.folder.isEmpty() || !folder.exists())
            throw PrintError(QStringLiteral("the folder %1 of %2 is missing").arg(m_entry.folder, m_entry.name));
        // Placed in the output folder itself, so the final rename stays within one folder. The
        // number avoids a partial file already there: the second name tried ends in "-2.pdf.part".
        m_temporary = folder.filePath(QStringLiteral(".%1.pdf.part").arg(io::safeFileName(m_entry.name)));
        for (int n = 2; QFile::exists(m_temporary); ++n)
            m_temporary = folder.filePath(QStringLiteral(".%1-%2.pdf.part").arg(io::safeFileName(m_entry.name)).arg(n));
        setUp(page);
        m_printer.setOutputFileName(m_temporary);
        if (!m_painter.begin(&m_printer)) {
            QFile::remove(m_temporary);
            m_temporary.clear();
            throw PrintError(QStringLiteral("%1 cannot be written").arg(m_entry.folder));
        }
    }

    void nextPage(const PrintedPage &page)
    {
        // The layout has to be set before newPage() to apply to the page that starts.
        m_printer.setPageLayout(layoutOf(page, {}));
        if (!m_printer.newPage())
            throw PrintError(QStringLiteral("%1 could not start a page").arg(m_entry.name));
    }

    // Two documents ended within the same second share a stem, so the second gets " (2)" before
    // ".pdf".
    QString freeName() const
    {
        const QDir folder(m_entry.folder);
        const QString stem = QStringLiteral("%1 %2").arg(
            io::safeFileName(m_entry.name), io::Clock::now().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
        QString name = folder.filePath(stem + QStringLiteral(".pdf"));
        for (int n = 2; QFile::exists(name); ++n)
            name = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
        return name;
    }

    // Returns an empty path, as no file is produced that the caller could open.
    QString sendToSystem()
    {
        if (m_pages.empty())
            throw PrintError(QStringLiteral("the document has no page"));
        setUp(m_pages.front());
        if (!m_painter.begin(&m_printer))
            throw PrintError(QStringLiteral("%1 cannot be reached").arg(m_entry.name));
        bool first = true;
        for (const PrintedPage &page : m_pages) {
            // begin() has already started the first page, so only later pages need a layout and a
            // break.
            if (!first) {
                m_printer.setPageLayout(layoutOf(page, m_printer.pageLayout().margins(QPageLayout::Millimeter)));
                m_printer.newPage();
            }
            first = false;
            // The same order of kinds as in Printer::endDoc(), so overlapping items look alike on
            // both sorts of printer.
            for (const PrintedText &t : page.texts)
                m_texts.paint(m_painter, t);
            for (const PrintedRule &r : page.rules)
                paintRule(m_painter, r);
            for (const PrintedBarcode &b : page.barcodes)
                paintBarcode(m_painter, b);
            for (const PrintedPicture &p : page.pictures)
                paintPicture(m_painter, p);
        }
        m_pages.clear();
        if (!m_painter.end())
            throw PrintError(QStringLiteral("%1 did not take the document").arg(m_entry.name));
        return {};
    }

    // m_painter is declared after m_printer and so destroyed first, as a painter must not outlive
    // its device.
    PrinterEntry m_entry;
    QPrinter m_printer;
    QPainter m_painter;
    TextPainter m_texts;
    QString m_temporary;
    std::vector<PrintedPage> m_pages;
};

} // namespace

std::unique_ptr<RenderTarget> makePaintTarget(const PrinterEntry &printer)
{
    return std::make_unique<PaintTarget>(printer);
}

void setTargetFactory(TargetFactory f)
{
    factory() = std::move(f);
}

// An empty factory means the painting target, so setTargetFactory({}) restores the default.
std::unique_ptr<RenderTarget> makeTarget(const PrinterEntry &printer)
{
    return factory() ? factory()(printer) : makePaintTarget(printer);
}

} // namespace print
