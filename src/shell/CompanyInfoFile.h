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
};

} // namespace shell
