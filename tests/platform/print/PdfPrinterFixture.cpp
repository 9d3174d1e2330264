/*
 * Sets up and clears the process-wide printing state around a test, so that no printer selection,
 * replaced target factory or open document passes on to the next one.
 */
#include "PdfPrinterFixture.h"

#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/print/RenderTarget.h"
#include "support/PdfReading.h"

void PdfPrinterFixture::SetUp()
{
    QDir().mkpath(folder());
    io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Rcpt"), folder());
    print::Printers::setSystemPrintersEnabled(false);
    print::setTargetFactory({});
    print::Printers::resetSelection();
    // Discards documents an earlier test ended but did not collect, so counts start at zero.
    print::Printer::instance().takeEnded();
}

void PdfPrinterFixture::TearDown()
{
    print::setTargetFactory({});
    print::Printer::instance().killDoc();
    print::Printers::resetSelection();
}

QStringList PdfPrinterFixture::files() const
{
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QString PdfPrinterFixture::onlyPdf() const
{
    const QStringList all = files();
    EXPECT_EQ(all.size(), 1) << all.join(u',').toStdString();
    // EXPECT_EQ does not stop the function, so callers must be ready for an empty path.
    if (all.size() != 1 || !all.first().endsWith(QStringLiteral(".pdf")))
        return {};
    return QDir(folder()).filePath(all.first());
}

QString PdfPrinterFixture::run(const QString &program, const QStringList &arguments)
{
    return runTool(program, arguments);
}
