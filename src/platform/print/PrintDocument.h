#pragma once

#include <QImage>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace print {

// What one document put on paper, kept so that tests and the scenario runner read printed pages back. Positions
// and sizes are twips from the top left corner of the page's printable area.
struct PrintedText
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString text;
    QString fontAsked; // the face the program named
    QString fontUsed;  // the face that printed
    double size = 0;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;
};

struct PrintedRule
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1; // device pixels, as the drawing width counts them
};

struct PrintedBarcode
{
    double x = 0, y = 0, width = 0, height = 0;
    QString data;
    QString symbology = QStringLiteral("Code128");
    // The bars across the symbol, each as (start, width) in modules; `modules` is the symbol's whole width.
    std::vector<std::pair<double, double>> bars;
    double modules = 0;
};

struct PrintedPicture
{
    double x = 0, y = 0, width = 0, height = 0;
    QImage image;
};

struct PrintedPage
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    int orientation = 1;
    double width = 0; // the paper, in twips, as it lies
    double height = 0;
    std::vector<PrintedText> texts;
    std::vector<PrintedRule> rules;
    std::vector<PrintedBarcode> barcodes;
    std::vector<PrintedPicture> pictures;

    bool empty() const { return texts.empty() && rules.empty() && barcodes.empty() && pictures.empty(); }
    // The page read as text: items whose vertical extents overlap make one line, read left to right, each trimmed
    // and joined by one blank; a barcode reads "[Code128 <data>]". Lines run from the top of the page down.
    QStringList textLines() const;
};

struct PrintedDocument
{
    QString printer;
    std::vector<PrintedPage> pages;
    QString file; // the file written, for a PDF printer

    // Every page: "--- page N (<printer>, <paper>, <orientation>) ---" and then its lines.
    QStringList textView() const;
};

} // namespace print
