#pragma once

#include "platform/print/PrintDocument.h"
#include "platform/print/PrinterFonts.h"
#include "platform/print/Printers.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace print {

// The program's printer object, as the forms code drives it: a font, a paper and an orientation, a current print
// position in twips from the top left corner of the printable area, text printed there keeping the line or ending
// it, rules, pictures and barcodes, page breaks, and the end or the cancellation of the document.
//
// A document begins with its first output and goes to the current printer (Printers::current()) when EndDoc ends
// it; until then it is kept here, so KillDoc, and any error, leave nothing behind: no page reaches a printer, no
// file is written, and the next document starts on an empty first page. A PDF printer's page has no margins and
// its printable width is the paper's; a system printer's is its paper less the printer's own margins.
//
// Widths and heights are measured with the printed face's own outlines at 1440 units an inch, hinting off, so the
// text printed at x ends exactly at x + TextWidth on paper. A text that would pass the bottom of the page starts a
// new page first.
//
// Every ended document is kept, with what each page held, for the tests and the scenario runner to read back.
class Printer
{
public:
    static Printer &instance();

    // "Set Printer.Font = a new font": the face and size, effects off.
    void setFont(const QString &name, double size);
    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double points);
    bool fontBold() const { return m_bold; }
    void setFontBold(bool on) { m_bold = on; }
    bool fontUnderline() const { return m_underline; }
    void setFontUnderline(bool on) { m_underline = on; }
    bool fontStrikethru() const { return m_strikethrough; }
    void setFontStrikethru(bool on) { m_strikethrough = on; }

    // Kept for the programs that set it; the output does not depend on it.
    int printQuality() const { return m_quality; }
    void setPrintQuality(int quality) { m_quality = quality; }

    // The width of rules, in device pixels (at least 1).
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int pixels) { m_drawWidth = pixels < 1 ? 1 : pixels; }

    // Paper by number (see PaperSizes.h); a number outside the table keeps the paper as it is. Applies to the next
    // page begun.
    int paperSize() const { return m_paperNumber; }
    void setPaperSize(int number);
    // 1 portrait, 2 landscape; other values are ignored.
    int orientation() const;
    void setOrientation(int orientation);

    // The printable area and the paper, in twips, for the paper and orientation set now.
    double scaleWidth() const;
    double scaleHeight() const;
    double width() const;
    double height() const;

    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    double textWidth(const QString &text) const;
    double textHeight() const;

    // Prints at the current position and ends the line: x goes back to 0, y down by the text's height. An empty
    // text only ends the line.
    void print(const QString &text = {});
    // Prints at the current position and keeps the line: x moves right by the text's width.
    void printKeep(const QString &text);
    // A black rule of the drawing width.
    void line(double x1, double y1, double x2, double y2);
    void paintPicture(const QImage &picture, double x, double y, double width = -1, double height = -1);
    // A Code 128 symbol of `data` drawn as bars into the box; false, and nothing drawn, when Code 128 cannot
    // encode the text.
    bool barcode128(const QString &data, double x, double y, double width, double height);

    void newPage();
    // Sends the document to the current printer. Throws PrintError when it could not be delivered; the document
    // is cancelled then, as by KillDoc. Does nothing when nothing was printed.
    void endDoc();
    void killDoc();

    bool documentOpen() const { return m_document.has_value(); }
    // The page being printed, from 1; 0 outside a document.
    int page() const;
    QString deviceName() const;

    // The documents ended since the last call, oldest first.
    std::vector<PrintedDocument> takeEnded();
    const std::vector<PrintedDocument> &ended() const { return m_ended; }

    // The current printer's defaults again, any open document cancelled: a new printer was made current.
    void startOver();

private:
    Printer();
    void attach(const std::optional<PrinterEntry> &printer);
    PrintedPage &output();
    void beginPage();
    // The current font with its measures, made again only when the font settings changed.
    const MeasuredFont &measured() const;
    PrintedText textItem(const QString &text) const;
    void put(const QString &text, bool keepLine);

    std::optional<PrinterEntry> m_printer;
    QString m_fontName;
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_underline = false;
    bool m_strikethrough = false;
    int m_quality = 0;
    int m_drawWidth = 1;
    int m_paperNumber = 9;
    QPageSize::PageSizeId m_paper = QPageSize::A4;
    bool m_paperLandscape = false;
    int m_orientation = 1;
    double m_x = 0;
    double m_y = 0;
    // Margins of the printable area in twips (left, top, right, bottom); none on a PDF printer.
    double m_margins[4] = {0, 0, 0, 0};

    mutable std::optional<MeasuredFont> m_measured;

    std::optional<PrintedDocument> m_document;
    std::vector<PrintedDocument> m_ended;
};

} // namespace print
