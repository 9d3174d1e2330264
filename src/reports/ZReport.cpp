/*
 * Prints the day's totals as a two-column slip. ZRaporu_Click selects the printer, copies the
 * company data, the day and the label texts into an Input, and hands it to print, which works from
 * that copy alone. Nothing is summed here: the figures are those the turnover labels show at that
 * moment.
 */
#include "reports/ZReport.h"

#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Format.h"
#include "reports/ReportPage.h"
#include "shell/CompanyInfoFile.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/SharedState.h"
#include "shell/areas/PrintPanelArea.h"
#include "shell/areas/TurnoverPanelArea.h"

#include <algorithm>

namespace reports {

ZReport::ZReport(shell::PrintPanelArea &printPanel, shell::TurnoverPanelArea &turnoverPanel, shell::SharedState &state)
    : m_printPanel(printPanel), m_turnoverPanel(turnoverPanel), m_state(state)
{
}

void ZReport::ZRaporu_Click()
{
    const QString name = shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("Dökn"),
                                                      m_state.ReceiptPrinterName);
    // If the printer cannot be selected, nothing is gathered or printed.
    if (!print::SelectPrinter(name))
        return;
    Input in;
    in.company = m_state.CompanyInfo;
    in.day = m_printPanel.DTPicker1->Value();
    // The order of these elements has to match the captions in print, where one index picks both.
    const int elements[6] = {2, 3, 4, 6, 8, 10};
    for (int i = 0; i < 6; ++i)
        in.totals[i] = m_turnoverPanel.Label9.at(elements[i])->Caption();
    in.priceFormat = m_state.PriceFormat;
    in.bottomLines = m_state.BottomLines;
    print(print::Printer::instance(), in);
}

bool ZReport::print(print::Printer &p, const Input &in)
{
    // A report that failed half-way leaves nothing behind for the next document.
    return cancelOnFailure(p, [&] {
        ReportPage page(p);
        // The font is set before any width is measured, because the column positions below depend
        // on it.
        page.setReportFont(shell::CompanyInfoFile::printSize(in.company));
        const double W = page.width();
        const double a = p.textWidth(QStringLiteral("000000000"));
        // With W 4000 and a 800, x0 is 1480, m is 60 and totalFrom is 3140. The figures then end
        // at 3940, which is W - 60, where the rules end too.
        const double x0 = W - (3 * a + 120);
        const double m = std::max(0.0, (W - (x0 + 3 * a)) / 2);
        const double totalFrom = x0 + 2 * a + m;
        p.setCurrentX(0);
        p.setCurrentY(0);

        page.header(in.company, [&] { page.centred(QStringLiteral("Günlük Ciro")); });
        page.down(30);
        page.centred(QStringLiteral("Tarih : ") + vb::Format(in.day, QStringLiteral("Short Date")));
        page.down(30);
        page.rule(m, W - 60);
        page.down(30);
        // Half of the width left over in a column goes before the heading, which centres it there.
        page.leftAt(m + (a - p.textWidth(QStringLiteral("Hesap"))) / 2, QStringLiteral("Hesap"), true);
        page.leftAt(totalFrom + (a - p.textWidth(QStringLiteral("Toplam"))) / 2, QStringLiteral("Toplam"), false);
        page.down(30);
        page.rule(m, W - 60);
        page.down(30);

        struct Row
        {
            const char16_t *text;
            double spaceAfter;
        };
        const Row rows[] = {{u"Satışlar Toplamı", 60}, {u"Nakit Tahsilat", 30}, {u"K.Kartı Tahsilat", 0},
                            {u"Çek Tahsilat", 0},      {u"Senet Tahsilat", 0},  {u"İadeler", 0}};
        // All six rows are printed, zero totals included, unlike the turnover print, which drops
        // zeros after the first.
        for (int i = 0; i < 6; ++i) {
            page.leftAt(m, QString::fromUtf16(rows[i].text), true);
            page.rightAligned(totalFrom + a, totalInFormat(in.totals[i], in.priceFormat) + QStringLiteral(" TL."),
                              false);
            page.down(rows[i].spaceAfter);
        }
        page.down(30);
        page.rule(m, W - 60);
        page.bottomLines(in.bottomLines);
        // Ending the document inside the guarded block means a failure here is handled like one in
        // the lines above.
        p.endDoc();
    });
}

} // namespace reports
