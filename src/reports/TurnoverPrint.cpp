/*
 * Turns a product list and a journal into the printed turnover. listProducts fixes the order of
 * the lines, soldQuantities sums the sales per code under a date condition such as rangeCriterion
 * builds, and print joins the two by upper-cased code before it adds the six totals, which arrive
 * as ready texts. The steps share no state: the caller carries each result to the next.
 */
#include "reports/TurnoverPrint.h"

#include "core/base/AmountHelpers.h"
#include "core/base/JournalKinds.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/print/Printer.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TurkishCase.h"
#include "reports/ReportPage.h"

#include <algorithm>

namespace reports {

QString TurnoverPrint::rangeCriterion(const QDate &first, const QDate &last)
{
    // The month comes first: 3 to 5 March 2024 gives Tarih>=#03/03/2024 00:00:00# And
    // Tarih<=#03/05/2024 23:59:59#.
    return QStringLiteral("Tarih>=#%1 00:00:00# And Tarih<=#%2 23:59:59#")
        .arg(first.toString(QStringLiteral("MM/dd/yyyy")), last.toString(QStringLiteral("MM/dd/yyyy")));
}

void TurnoverPrint::listProducts(db::Recordset &list, std::vector<Product> &products)
{
    if (list.RecordCount() == 0)
        return;
    // The count just reserves room; the loop itself ends on Eof, so a count that is too low costs
    // no products.
    products.reserve(products.size() + std::size_t(list.RecordCount()));
    const QString name = QStringLiteral("StokAdi");
    for (list.MoveFirst(); !list.Eof(); list.MoveNext()) {
        const QVariant code = list.value(0);
        const QVariant named = list.value(name);
        products.push_back({code.isNull() ? QString() : vb::CStr(code), named.isNull() ? QString() : vb::CStr(named)});
    }
}

QHash<QString, double> TurnoverPrint::soldQuantities(db::Database &journal, const QString &dateCriterion)
{
    QHash<QString, double> sold;
    const auto rows = journal.OpenRecordset(QStringLiteral("Select StokKod, Sum(Miktar) From Datam Where Durum=? And ")
                                                + dateCriterion + QStringLiteral(" Group By StokKod"),
                                            {core::kinds::kSale});
    if (rows->RecordCount() == 0)
        return sold;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        const QVariant code = rows->value(0);
        const QVariant sum = rows->value(1);
        if (code.isNull() || sum.isNull())
            continue;
        // Adds instead of assigning, because the query may return two spellings of one code as
        // separate groups: "ab1" with 3 and "AB1" with 2 become 5 under "AB1". print must look
        // codes up through the same UCase.
        sold[vb::UCase(vb::CStr(code))] += vb::CDbl(sum);
    }
    return sold;
}

bool TurnoverPrint::print(print::Printer &p, const Input &in, const QHash<QString, double> &sold)
{
    ReportPage page(p);
    const bool started = cancelOnFailure(p, [&] {
        page.setPrinterReportFont(in.baseSize);
        page.emptyFirstLine();
    });
    if (!started)
        return false;
    return cancelOnFailure(p, [&] {
        const double P = page.width();
        const double d = p.textWidth(QStringLiteral("0000000000"));
        const double h = p.textWidth(QStringLiteral("0")) / 2;
        // With P 4000, d 900 and h 45, x2 is 2980, x3 is 3880, m is 60 and edge is 3895, so the
        // figures end half a digit inside the rule, which runs from 60 to 3940.
        const double x2 = P - (2 * d + 120) + d;
        const double x3 = x2 + d;
        const double m = std::max(0.0, (P - x3) / 2);
        const double edge = x2 + m + d - h;

        p.setFontSize(p.fontSize() + 2);
        page.centred(QStringLiteral("Ciro"));
        page.centred(vb::Format(in.first, QStringLiteral("dd mmmm yyyy")) + QStringLiteral(" <> ")
                     + vb::Format(in.last, QStringLiteral("dd mmmm yyyy")));
        page.rule(m, x3 + m);
        page.down(30);

        for (const Product &product : in.products) {
            const double quantity = sold.value(vb::UCase(product.code), 0.0);
            // Products without a sale in the range are left out, and so are those whose quantities
            // sum to zero or less.
            if (quantity <= 0)
                continue;
            page.leftAt(m, page.fitted(product.name, P - 2 * m), !in.nameOwnLine);
            page.rightAligned(edge, vb::Format(quantity, in.quantityFormat) + QStringLiteral(" Kg/Ad"), false);
        }

        page.down(30);
        page.rule(m, x3 + m);
        page.down(30);
        // The order must match Input::totals, since one index picks both the caption and the
        // value.
        static const char16_t *const captions[6] = {u"Satışlar Toplamı", u"Nakit Toplamı", u"K.Kartı Toplamı",
                                                    u"Çek Toplamı",      u"Senet Toplamı", u"İadeler Toplamı"};
        for (int i = 0; i < 6; ++i) {
            const QString value = i == 1 ? vb::Trim(in.totals[i]) : in.totals[i];
            // Sales are always listed; the others only when they read as a number other than zero.
            if (i > 0 && core::AmountOf(value) == 0.0)
                continue;
            page.leftAt(m, QString::fromUtf16(captions[i]), true);
            page.rightAligned(edge, totalInFormat(value, in.priceFormat) + QStringLiteral(" TL."), false);
        }
        page.bottomLines(in.bottomLines);
        p.endDoc();
    });
}

} // namespace reports
