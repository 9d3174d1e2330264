#include "invoices/InvoicePrintout.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "support/GoldenFile.h"
#include "support/TempHome.h"
#include "support/TestPdfPrinter.h"

#include <gtest/gtest.h>

namespace {

// A pre-printed form, in pixels: the date and time at the top right, the customer's block at the left, the line
// columns from 240 down, the totals at the right below the lines, the balance and the amount in words under them.
invoices::InvoiceLayout form()
{
    invoices::InvoiceLayout layout;
    const struct
    {
        int position;
        double top;
        double left;
    } places[] = {{0, 60, 500},   {25, 80, 500},  {1, 100, 40}, {2, 120, 40},   {3, 140, 40},
                  {4, 160, 40},   {5, 160, 300},  {24, 240, 0}, {12, 0, 40},    {38, 0, 300},
                  {42, 0, 250},   {13, 0, 350},   {14, 0, 450}, {15, 240, 550}, {6, 260, 550},
                  {10, 280, 550}, {11, 320, 550}, {17, 0, 500}, {31, 360, 40},  {16, 380, 40}};
    for (const auto &place : places) {
        layout.top[place.position] = place.top * invoices::InvoiceLayout::kTwipsPerPixel;
        layout.left[place.position] = place.left * invoices::InvoiceLayout::kTwipsPerPixel;
    }
    return layout;
}

// An invoice whose VAT came at two rates, with every print option on: date and time labels, units, the balance, the VAT
// rows and their total, the amount in words.
invoices::InvoicePrintData invoice()
{
    invoices::InvoicePrintData data;
    data.time = QDateTime(QDate(2026, 12, 14), QTime(9, 30));
    data.header = {QStringLiteral("O'Neil Ltd."), QStringLiteral("Cadde 1"), QStringLiteral("İzmir"),
                   QStringLiteral("Konak"), QStringLiteral("123")};
    // Lines printed one under another read as one line of text, so the form has one.
    data.lines = {{QStringLiteral("Elma"), 18, QStringLiteral("KG"), 4, 7.5, 30}};
    data.lineTotal = 30;
    data.grossTotal = 33.4;
    data.vat = {{{18, 1.8}, {8, 1.6}}};
    data.balance = QStringLiteral("233,4");
    data.balanceSide = QStringLiteral("Borç");
    data.flags = QStringLiteral("1111111111");
    data.lineLimit = 15;
    data.quantityFormat = QStringLiteral("#,##0.00");
    data.today = QDate(2026, 12, 14);
    return data;
}

TEST(InvoiceGolden, PrintedInvoiceMatchesItsGoldenText)
{
    TempHome home;
    ASSERT_TRUE(selectTestPdfPrinter(QStringLiteral("PDF-Fatura"), home.file(QStringLiteral("pdf"))));
    print::Printer &printer = print::Printer::instance();

    invoices::printInvoice(form(), invoice(), printer);
    printer.endDoc();
    const std::vector<print::PrintedDocument> ended = printer.takeEnded();
    print::Printers::resetSelection();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(golden::matches(QStringLiteral("invoices/invoice.txt"), ended.front().textView()));
}

} // namespace
