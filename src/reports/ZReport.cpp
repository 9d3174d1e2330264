#include "reports/ZReport.h"

#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Format.h"
#include "reports/ReportPage.h"
#include "shell/Form1.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"

#include <algorithm>

namespace reports {

ZReport::ZReport(shell::Form1 &form)
    : m_form(form)
{
}

void ZReport::ZRaporu_Click()
{
    shell::Form1 &f = m_form;
    const QString name =
        shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("Dökn"), f.ReceiptPrinterName);
    if (!print::SelectPrinter(name))
        return;
    print::Printer &p = print::Printer::instance();
    try {
        ReportPage page(p);
        page.setReportFont(f.CompanyInfo[3]);
        const double W = page.width();
        const double a = p.textWidth(QStringLiteral("000000000"));
        const double x0 = W - (3 * a + 120);
        const double m = std::max(0.0, (W - (x0 + 3 * a)) / 2);
        const double totalFrom = x0 + 2 * a + m;
        p.setCurrentX(0);
        p.setCurrentY(0);

        page.header(f.CompanyInfo, [&] { page.centred(QStringLiteral("Günlük Ciro")); });
        page.down(30);
        page.centred(QStringLiteral("Tarih : ") + vb::Format(f.DTPicker1->Value(), QStringLiteral("Short Date")));
        page.down(30);
        page.rule(m, W - 60);
        page.down(30);
        page.leftAt(m + (a - p.textWidth(QStringLiteral("Hesap"))) / 2, QStringLiteral("Hesap"), true);
        page.leftAt(totalFrom + (a - p.textWidth(QStringLiteral("Toplam"))) / 2, QStringLiteral("Toplam"), false);
        page.down(30);
        page.rule(m, W - 60);
        page.down(30);

        struct Row
        {
            const char16_t *text;
            int element;
            double spaceAfter;
        };
        const Row rows[] = {{u"Satışlar Toplamı", 2, 60}, {u"Nakit Tahsilat", 3, 30}, {u"K.Kartı Tahsilat", 4, 0},
                            {u"Çek Tahsilat", 6, 0},      {u"Senet Tahsilat", 8, 0},  {u"İadeler", 10, 0}};
        for (const Row &row : rows) {
            page.leftAt(m, QString::fromUtf16(row.text), true);
            const QString amount =
                vb::Format(f.Label9.at(row.element)->Caption(), f.PriceFormat) + QStringLiteral(" TL.");
            page.rightAligned(totalFrom + a, amount, false);
            page.down(row.spaceAfter);
        }
        page.down(30);
        page.rule(m, W - 60);
        page.bottomLines(f.BottomLines);
        p.endDoc();
    } catch (const std::exception &) {
        // A report that failed half-way leaves nothing behind for the next document.
        p.killDoc();
    }
}

} // namespace reports
