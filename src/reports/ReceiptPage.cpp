#include "reports/ReceiptPage.h"

#include "common/JournalKinds.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printer.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "reports/ReportPage.h"
#include "shell/Form1.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QGroupBox>

#include <optional>
#include <stdexcept>

namespace reports {

namespace {

// The barcode's box on the page, in twips.
constexpr double kBarcodeWidth = 2085;
constexpr double kBarcodeHeight = 765;

// The receipt paper stored with the receipt printer; a missing or non-numeric entry cannot be printed on.
int storedPaper()
{
    const QString text = shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("Döks"));
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("no receipt paper size stored");
    return number;
}

QString field(const db::Recordset &rows, const char *name)
{
    return vb::CStr(rows.value(QString::fromLatin1(name)));
}

double number(const db::Recordset &rows, const char *name)
{
    const QVariant value = rows.value(QString::fromLatin1(name));
    return value.isNull() ? 0.0 : vb::CDbl(value);
}

// A discount percentage the page can show: a number strictly between 0 and 100.
std::optional<double> discountPercent(const QString &text)
{
    if (!vb::IsNumeric(text))
        return std::nullopt;
    const double percent = vb::CDbl(text);
    if (percent <= 0 || percent >= 100)
        return std::nullopt;
    return percent;
}

} // namespace

ReceiptPage::ReceiptPage(shell::Form1 &form)
    : m_form(form)
{
}

double ReceiptPage::oldBalance(double bakiye, const QString &hesap, const ReceiptPrintRun &run, double returns,
                               double purchases)
{
    return signedBalance(bakiye, hesap) - run.SalesTotal + returns + purchases + run.CashTotal + run.CardTotal
        + run.ChequeTotal + run.NoteTotal;
}

void ReceiptPage::printCustomer(ReportPage &page, const QString &name)
{
    print::Printer &p = page.printer();
    if (m_form.A5->isChecked()) {
        page.leftAt(30, QStringLiteral("Sayın ; ") + name, true);
        return;
    }
    const QStringList lines =
        wrapWords(name, page.width(), [&p](const QString &text) { return p.textWidth(text); });
    for (const QString &line : lines)
        page.centred(line);
}

void ReceiptPage::PrintReceiptPage(const ReceiptPrintRun &run, int index)
{
    shell::Form1 &f = m_form;
    print::Printer &p = print::Printer::instance();
    ReportPage page(p);
    const bool a5 = f.A5->isChecked();

    // 1. Printer set-up and the measures of the line table.
    page.setReportFont(f.CompanyInfo[3]);
    p.setPaperSize(a5 ? 78 : storedPaper());
    const double columnWidth = p.textWidth(QStringLiteral("00000000"));
    const double halfDigit = p.textWidth(QStringLiteral("0")) / 2;
    const double margin = 30;
    const double W = page.width();
    const double qtyX = W - (4 * columnWidth + 60);
    const double unitX = qtyX + columnWidth;
    const double priceX = unitX + columnWidth;
    const double amountX = priceX + columnWidth;
    const double endX = amountX + columnWidth;
    auto rule = [&] { page.rule(margin, margin + endX); };
    p.setCurrentY(0);

    // 2. Header and customer.
    page.header(f.CompanyInfo, [&] { printCustomer(page, f.Text1.at(0)->text()); });
    page.down(30);

    db::Recordset &rows = *f.HareketData->Recordset();
    // 3-4. The receipt number and its barcode (the A5 page has neither).
    if (!a5) {
        f.CurrentReceiptNo = rows.RecordCount() > 0 && !rows.Eof() ? field(rows, "SeriNo") : QString();
        page.centred(QStringLiteral("Seri No : ") + f.CurrentReceiptNo);
        const QString code = QStringLiteral("01") + vb::Format(f.CurrentReceiptNo, QStringLiteral("000000"));
        // A number the symbology cannot carry leaves the receipt without a barcode.
        if (p.barcode128(code, (W - kBarcodeWidth) / 2 + 180, p.currentY(), kBarcodeWidth, kBarcodeHeight))
            page.down(kBarcodeHeight);
    }

    // 5. Date line.
    QString date = QStringLiteral("Tarih : ") + vb::Format(run.PrintDate, QStringLiteral("Short Date"));
    if (index == 2)
        date += QStringLiteral(" <> ") + vb::Format(io::Clock::today(), QStringLiteral("Short Date"));
    if (a5)
        page.rightAligned(W - 30, date, false);
    else
        page.centred(date);

    // 6-7. Column heads between rules.
    page.down(30);
    rule();
    page.down(30);
    auto head = [&](double from, double to, const QString &text, bool keepLine) {
        page.leftAt(from + ((to - from) - p.textWidth(text)) / 2, text, keepLine);
    };
    head(margin, margin + qtyX, QStringLiteral("Ürün"), true);
    head(margin + qtyX, margin + unitX, QStringLiteral("Miktar"), true);
    head(margin + unitX, margin + priceX, QStringLiteral("Birim"), true);
    head(margin + priceX, margin + amountX, QStringLiteral("Fiyat"), true);
    head(margin + amountX, margin + endX, QStringLiteral("Tutar"), false);
    page.down(30);
    rule();
    page.down(30);

    // 8. The lines.
    QString groupDate;
    double groupTotal = 0;
    double returnTotal = 0;
    double purchaseTotal = 0;
    if (rows.RecordCount() > 0)
        rows.MoveFirst();
    for (; rows.RecordCount() > 0 && !rows.Eof(); rows.MoveNext()) {
        const QString durum = field(rows, "Durum");
        const double tutar = number(rows, "Tutar");
        const double tahsilat = number(rows, "Tahsilat");
        const QString day = vb::Format(rows.value(QStringLiteral("Tarih")), QStringLiteral("Short Date"));
        if (day != groupDate) {
            if (!groupDate.isEmpty()) {
                page.rightAligned(margin + priceX, QStringLiteral("Fiş Toplamı"), true);
                page.rightAligned(margin + amountX, vb::Format(groupTotal, f.PriceFormat), false);
                groupTotal = 0;
                rule();
                page.down(30);
            }
            if (index == 2) {
                groupDate = day;
                p.setFontUnderline(true);
                page.leftAt(margin, groupDate, false);
                p.setFontUnderline(false);
                page.down(60);
            }
        }
        QString suffix;
        if (durum == common::kinds::kSale)
            groupTotal += tutar;
        else if (durum == common::kinds::kReturn)
            returnTotal += tutar;
        p.setCurrentX(margin);
        if (field(rows, "Plasiyer").isEmpty())
            continue;
        if (durum == common::kinds::kPurchase) {
            suffix = u' ' + common::kinds::kPurchase;
            purchaseTotal += tutar;
        }
        if (durum == common::kinds::kCancelled)
            continue;

        // A name too wide for the page is cut; a purchase keeps its mark as ".Alış".
        QString name = field(rows, "StokAd");
        while (!name.isEmpty() && p.textWidth(name + suffix) > W - 60) {
            name.chop(1);
            if (suffix.startsWith(u' '))
                suffix = QStringLiteral(".") + suffix.trimmed();
        }
        if (tahsilat == 0) {
            p.setFontUnderline(true);
            page.leftAt(margin, name + suffix, !f.AraVer->isChecked());
            if (p.textWidth(name + suffix) > qtyX)
                p.print();
            p.setFontUnderline(false);
            const QString quantity = vb::Format(rows.value(QStringLiteral("Miktar")), f.QuantityFormat);
            double amount = tahsilat;
            if (quantity != u"0" && !field(rows, "StokKod").isEmpty()) {
                page.leftAt(margin + unitX - halfDigit - p.textWidth(quantity + QStringLiteral("  ")),
                            quantity + u' ', true);
                page.leftAt(margin + unitX, QStringLiteral(" ") + field(rows, "Birim"), true);
                page.rightAligned(margin + amountX - halfDigit,
                                  vb::Format(rows.value(QStringLiteral("Fiyat")), QStringLiteral("#,##0.00")), true);
                amount = tutar;
            }
            page.rightAligned(margin + endX, vb::Format(amount, f.PriceFormat), false);
            page.down(30);
        } else {
            page.leftAt(margin, name, true);
            page.rightAligned(margin + endX, vb::Format(tahsilat, f.PriceFormat), false);
        }
        p.setFontUnderline(false);
    }

    // 9. Close the table.
    page.down(15 + 60);
    rule();
    p.setCurrentX(margin);
    page.down(30);

    // 10. Totals.
    auto total = [&](const QString &label, double amount) {
        page.leftAt(margin, label, true);
        page.rightAligned(margin + endX, vb::Format(amount, f.PriceFormat), false);
    };
    db::Recordset &card = *f.CariData->Recordset();
    const QString hesap = field(card, "Hesap");
    const double bakiye = number(card, "Bakiye");
    if (run.SalesTotal + purchaseTotal > 0) {
        if (purchaseTotal > 0)
            total(QStringLiteral("Alışlar Toplamı"), purchaseTotal);
        else
            total(QStringLiteral("Satışlar Toplamı"), run.SalesTotal);
    }
    if (returnTotal != 0)
        total(QStringLiteral("İadeler Toplamı"), returnTotal);
    const double old = oldBalance(bakiye, hesap, run, returnTotal, purchaseTotal);
    if (old > 0)
        total(QStringLiteral("Eski Borç"), old);
    else if (old < 0)
        total(QStringLiteral("Eski Alacak"), -old);
    if (run.VatValue > 0)
        total(QStringLiteral("Kdv"), run.VatValue);
    if (run.CashTotal > 0)
        total(QStringLiteral("Nakit Tahsilat"), run.CashTotal);
    if (run.CardTotal > 0)
        total(QStringLiteral("K.Kartı Tahsilat"), run.CardTotal);
    if (run.ChequeTotal > 0)
        total(QStringLiteral("Çek Tahsilat"), run.ChequeTotal);
    if (run.NoteTotal > 0)
        total(QStringLiteral("Senet Tahsilat"), run.NoteTotal);
    const bool collecting = f.TahsilatFrame->isVisible();
    if (!collecting)
        total(QStringLiteral("Kalan ") + hesap, bakiye);

    // 11. Discount given on the sales.
    const QString discountText = f.Text2.at(3)->text();
    if (!collecting && discountText != u"0") {
        if (const std::optional<double> percent = discountPercent(discountText)) {
            page.leftAt(margin, QStringLiteral("%") + discountText, true);
            const double discount = 100 * run.SalesTotal / (100 - *percent) - run.SalesTotal;
            p.print(vb::Format(discount, f.PriceFormat) + QStringLiteral(" İskonto Yapıldı."));
        }
    }

    // 12-14. Footer, closing lines, and the page is sent.
    if (!f.CompanyInfo[5].isEmpty()) {
        p.print();
        page.down(-60);
        page.centred(f.CompanyInfo[5]);
    }
    page.bottomLines(f.BottomLines);
    p.endDoc();
}

} // namespace reports
