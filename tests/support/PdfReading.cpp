/*
 * Turns a PDF or a document's text view into plain lines that tests can compare. pdfLines and
 * pdfBarcodes read the finished PDF through outside tools run as child processes, while pageLines
 * takes the expected lines from the text view, and latin1Text can cut either list down to the
 * characters that outlast a PostScript stage. A failing tool is recorded as a test failure, but
 * the caller carries on with whatever output there was.
 */
#include "support/PdfReading.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False after 30 seconds, and also when the program could not be started at all.
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<std::string> pdfLines(const QString &pdf)
{
    std::vector<std::string> lines;
    for (const QString &text :
         runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\n')) {
        // simplified() also strips the form feed pdftotext puts at a page break, which would
        // otherwise cling to a page's first line.
        if (const QString simple = text.simplified(); !simple.isEmpty())
            lines.push_back(simple.toStdString());
    }
    return lines;
}

std::vector<std::string> pageLines(const QStringList &textView)
{
    std::vector<std::string> lines;
    for (const QString &text : textView) {
        if (!text.isEmpty() && !text.startsWith(QStringLiteral("--- page"))
            && !text.startsWith(QStringLiteral("[Code")))
            lines.push_back(text.toStdString());
    }
    return lines;
}

std::vector<std::string> latin1Text(const std::vector<std::string> &lines)
{
    std::vector<std::string> kept;
    for (const std::string &line : lines) {
        QString text;
        for (const QChar c : QString::fromStdString(line)) {
            // "Ağrı 5" becomes "Ar5": ğ (U+011F) and ı (U+0131) lie above 0xFF, and the blank is
            // not above ' '.
            if (c.unicode() > u' ' && c.unicode() <= 0xFF && c.unicode() != 0x7F && c.unicode() != 0xA0)
                text += c;
        }
        if (!text.isEmpty())
            kept.push_back(text.toStdString());
    }
    return kept;
}

QStringList pdfBarcodes(const QString &pdf)
{
    QTemporaryDir pictures;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), pdf, pictures.filePath("page")});
    QStringList read;
    // pdftoppm pads page numbers with zeros to one width, so sorting by name gives page order.
    for (const QString &png : QDir(pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        // zbarimg exits with 4 when a page has no symbol: that page adds nothing.
        QProcess process;
        process.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), pictures.filePath(png)});
        EXPECT_TRUE(process.waitForFinished(30000));
        for (const QString &symbol :
             QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            read << symbol.trimmed();
    }
    return read;
}
