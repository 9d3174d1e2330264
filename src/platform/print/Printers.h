#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace print {

// One printer the programs can print on: a system printer (CUPS), or a PDF printer, which writes each ended
// document as a PDF file into its folder.
struct PrinterEntry
{
    enum class Kind { System, Pdf };

    QString name; // the device name, as SelectPrinter matches it
    Kind kind = Kind::Pdf;
    QString folder;      // PDF printers: where the files go
    QString defaultFont; // the face a document starts with on this printer

    bool isPdf() const { return kind == Kind::Pdf; }
};

// The printers installed, and the current one (the one the printer object prints on).
//
// The list is read anew at every call: the system's printers (CUPS) in the system's order, then the PDF printers
// of the settings store (application "VelmarisPrinters", section "Pdf": key = printer name, value = output folder,
// a Windows path translated as the programs translate paths, so "C:\Fisler" is a folder of the home), in the order
// they were stored. Each printer's default font is the "Font" section's value under its name, else
// "Arial".
//
// Before any selection the current printer is the system's default printer, else the first PDF printer, else
// none. A selection lasts until the next one; a selected printer that is later removed is still the current one,
// and printing on it fails.
class Printers
{
public:
    static std::vector<PrinterEntry> installed();
    static std::optional<PrinterEntry> current();

    // Makes the first printer whose device name equals `deviceName` exactly (letter case counts) the current one;
    // false, and the current printer as it was, when none does (also for an empty name or no printers at all).
    static bool select(const QString &deviceName);
    // Makes `printer` the current one. The printer object starts over with the printer's defaults.
    static void makeCurrent(const PrinterEntry &printer);

    // Tests switch the system's printers off, so that only the PDF printers they set up are installed; the
    // environment variable VELMARIS_NO_SYSTEM_PRINTERS=1 does the same for a whole process.
    static void setSystemPrintersEnabled(bool enabled);
    static bool systemPrintersEnabled();
    // Forgets the selection (tests start each case on the default printer).
    static void resetSelection();

    static inline const QString kSettingsApplication = QStringLiteral("VelmarisPrinters");
};

// The forms code's name for Printers::select.
bool SelectPrinter(const QString &deviceName);

} // namespace print
