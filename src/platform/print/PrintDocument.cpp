/*
 * Turns recorded pages back into plain text. Texts and barcodes are reduced to pieces with a
 * vertical extent, sorted from the top, and gathered into lines; rules and pictures leave no trace
 * in the result.
 */
#include "platform/print/PrintDocument.h"

#include "platform/print/PaperSizes.h"

#include <algorithm>

namespace print {

namespace {

struct Piece
{
    double top;
    double bottom;
    double x;
    QString text;
};

} // namespace

QStringList PrintedPage::textLines() const
{
    std::vector<Piece> pieces;
    for (const PrintedText &t : texts)
        pieces.push_back({t.y, t.y + t.height, t.x, t.text});
    for (const PrintedBarcode &b : barcodes)
        pieces.push_back({b.y, b.y + b.height, b.x, QStringLiteral("[%1 %2]").arg(b.symbology, b.data)});
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.top < b.top; });

    QStringList lines;
    std::vector<Piece> line;
    double bottom = 0;
    // Closes the current line. Blank pieces add no word, so a line made only of them comes out as
    // an empty string.
    const auto flush = [&] {
        if (line.empty())
            return;
        std::stable_sort(line.begin(), line.end(), [](const Piece &a, const Piece &b) { return a.x < b.x; });
        QStringList words;
        for (const Piece &p : line) {
            const QString trimmed = p.text.trimmed();
            if (!trimmed.isEmpty())
                words << trimmed;
        }
        lines << words.join(u' ');
        line.clear();
    };
    for (const Piece &piece : pieces) {
        // Touching is not overlapping: a line printed right under another starts where the other ends.
        if (!line.empty() && piece.top >= bottom)
            flush();
        if (line.empty())
            bottom = piece.bottom;
        // The extent grows with each piece, so overlaps chain: 0-240, 200-400 and 390-600 form one
        // line, though the first and third do not meet.
        bottom = std::max(bottom, piece.bottom);
        line.push_back(piece);
    }
    // The loop flushes only when a lower piece arrives, so the last line is still open here.
    flush();
    return lines;
}

QStringList PrintedDocument::textView() const
{
    QStringList view;
    int number = 0;
    for (const PrintedPage &page : pages) {
        view << QStringLiteral("--- page %1 (%2, %3, %4) ---")
                    .arg(++number)
                    .arg(printer, paperName(page.paper), orientationName(page.orientation));
        view << page.textLines();
    }
    return view;
}

} // namespace print
