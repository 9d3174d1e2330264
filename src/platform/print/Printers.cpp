/*
 * Lists the printers, decides which one is current and remembers a selection for the whole
 * process. The list is put together from Qt's printers and the settings store at each call, while
 * a selection is a stored copy that takes precedence over it. Changing the selection restarts the
 * Printer object, which in turn asks current() for its defaults.
 */
#include "platform/print/Printers.h"

#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/print/Printer.h"

#include <QPrinterInfo>

namespace print {

namespace {

struct State
{
    // Unset means the environment variable decides; once set, it overrides the variable.
    std::optional<bool> systemEnabled;
    std::optional<PrinterEntry> selected;
};

State &state()
{
    static State s;
    return s;
}

QString fontFor(const QString &name)
{
    const QString font = io::GetSetting(Printers::kSettingsApplication, QStringLiteral("Font"), name).trimmed();
    return font.isEmpty() ? QStringLiteral("Arial") : font;
}

} // namespace

void Printers::setSystemPrintersEnabled(bool enabled)
{
    state().systemEnabled = enabled;
}

bool Printers::systemPrintersEnabled()
{
    if (state().systemEnabled)
        return *state().systemEnabled;
    // Only the exact value "1" switches them off; "0" or an empty value leaves them on.
    return qEnvironmentVariable("VELMARIS_NO_SYSTEM_PRINTERS") != QStringLiteral("1");
}

std::vector<PrinterEntry> Printers::installed()
{
    std::vector<PrinterEntry> printers;
    if (systemPrintersEnabled()) {
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
            printers.push_back({info.printerName(), PrinterEntry::Kind::System, {}, fontFor(info.printerName())});
    }
    // Added after the system printers, so when a system and a PDF printer share a name, select()
    // finds the system one.
    for (const auto &[name, folder] : io::GetAllSettings(kSettingsApplication, QStringLiteral("Pdf"))) {
        if (!name.isEmpty())
            printers.push_back({name, PrinterEntry::Kind::Pdf, io::toLocalPath(folder), fontFor(name)});
    }
    return printers;
}

std::optional<PrinterEntry> Printers::current()
{
    // Returned without looking at the list, so switching system printers off does not undo a
    // selection.
    if (state().selected)
        return state().selected;
    const std::vector<PrinterEntry> printers = installed();
    if (systemPrintersEnabled()) {
        // Without a selection, a system printer is current only if it is the system's default;
        // otherwise the search goes on to the PDF printers.
        const QString system = QPrinterInfo::defaultPrinterName();
        for (const PrinterEntry &p : printers) {
            if (!p.isPdf() && !system.isEmpty() && p.name == system)
                return p;
        }
    }
    for (const PrinterEntry &p : printers) {
        if (p.isPdf())
            return p;
    }
    return std::nullopt;
}

bool Printers::select(const QString &deviceName)
{
    if (deviceName.isEmpty())
        return false;
    for (const PrinterEntry &p : installed()) {
        if (p.name == deviceName) {
            makeCurrent(p);
            return true;
        }
    }
    return false;
}

void Printers::makeCurrent(const PrinterEntry &printer)
{
    // Stored before startOver(), which reads the selection back through current(). The other order
    // would load the previous printer's defaults.
    state().selected = printer;
    Printer::instance().startOver();
}

void Printers::resetSelection()
{
    state().selected.reset();
    Printer::instance().startOver();
}

bool SelectPrinter(const QString &deviceName)
{
    return Printers::select(deviceName);
}

} // namespace print
