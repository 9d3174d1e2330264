/*
 * Saves a PDF printer in the settings, makes it the current one and resets the print state that
 * earlier tests in the same process may have changed.
 */
#include "support/TestPdfPrinter.h"

#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/print/RenderTarget.h"

#include <QDir>

bool selectTestPdfPrinter(const QString &name, const QString &folder)
{
    QDir().mkpath(folder);
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), name, folder);
    print::Printers::setSystemPrintersEnabled(false);
    // An empty factory removes a render target that an earlier test may have put in place.
    print::setTargetFactory({});
    print::Printers::resetSelection();
    if (!print::SelectPrinter(name))
        return false;
    print::Printer &printer = print::Printer::instance();
    // Pages that keep the printer's paper must not show an earlier test's.
    printer.setPaperSize(9);
    printer.setOrientation(1);
    printer.takeEnded();
    return true;
}
