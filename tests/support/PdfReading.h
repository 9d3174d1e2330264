#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// Reading printed documents back from their PDF files with the tools a person would use (poppler, zbar).

// Runs a tool and returns its standard output; fails the test when it does not exit with 0.
QString runTool(const QString &program, const QStringList &arguments);

// The text lines of a PDF as pdftotext lays them out, spaces between words simplified, empty lines left out.
std::vector<std::string> pdfLines(const QString &pdf);

// The lines of a printed document's text view (PrintedDocument::textView) that a page shows as text: no page
// headers, no barcodes, no empty lines.
std::vector<std::string> pageLines(const QStringList &textView);

// What of text lines survives a print system's PostScript stage as text: a PDF turned into PostScript and back keeps
// its glyphs on the page, but letters outside Latin-1 (ı, ğ, ş, İ, Ğ, Ş) lose their text, and the spacing around
// them may change. Each line's Latin-1 characters in order, without spaces; lines left empty are left out.
std::vector<std::string> latin1Text(const std::vector<std::string> &lines);

// The barcodes zbarimg reads on the PDF's pages rendered at 200 dots an inch ("CODE-128:<data>"), page by page.
QStringList pdfBarcodes(const QString &pdf);
