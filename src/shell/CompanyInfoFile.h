#pragma once

#include <QString>

#include <array>

namespace shell {

// The company header lines printed on receipts: 0 company, 1 address, 2 telephone, 3 receipt font size,
// 4 unused, 5 footer.
using CompanyInfo = std::array<QString, 6>;

// "Firmam.txt" beside the program: the header lines in the Write # notation, one quoted text per line. The file is
// created once with the defaults and never rewritten by the program; the user edits it.
class CompanyInfoFile
{
public:
    static CompanyInfo defaults();
    // Reads the entries in order, each as the text written (quoted or not); a file of fewer than six entries
    // leaves the rest empty, entries beyond the sixth are ignored. A missing file is created with the defaults, which
    // are returned. Throws vb::FileError when the file cannot be read or written, io::FileTooLarge
    // when it is larger than the programs read of a text file.
    static CompanyInfo loadOrCreate(const QString &path);

    // The font size, in points, every receipt and report prints at: entry 3 read as the programs read a number
    // (blanks around it ignored, a decimal comma or a lone decimal point), or the default size when the entry is
    // empty, no number, or outside kSmallestPrintSize..kLargestPrintSize. A size a receipt printer cannot print
    // legibly would only give a page that cannot be read, or none; the default size always gives a receipt.
    static double printSize(const CompanyInfo &info);
    // Below 4 points a receipt printer's dots form no legible letters. Above 24 points the receipts' figure columns
    // stop fitting side by side even across a 210 mm page (the day receipt's four overlap from about 36 points with
    // our faces, sooner with wider ones), and a receipt roll holds far less.
    static constexpr double kSmallestPrintSize = 4;
    static constexpr double kLargestPrintSize = 24;
};

} // namespace shell
