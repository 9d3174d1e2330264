/*
 * Prints a receipt of what the current customer paid today. TahsilatCmd_Click collects everything
 * into an Input: the day's journal rows summed by kind, the balance from the customer's card, and
 * the texts and formats from the screen and shared state. print() then lays out the page from that
 * Input alone, and balanceBefore works the balance back to what it was before the payments.
 */
#include "reports/CollectionReceipt.h"

#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "core/base/JournalKinds.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printer.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "reports/ReceiptPrinting.h"
#include "reports/ReportPage.h"
#include "shell/CompanyInfoFile.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/PrintPanelArea.h"

#include <QScopeGuard>

#include <array>
#include <cmath>

namespace reports {

namespace {

// `journal` is compared with a row's StokAd and must match it exactly; `printed` is the label on
// the receipt.
struct Kind
{
    const char16_t *journal;
    const char16_t *printed;
};

// The position here is also the index into Input::sums, and print() adds up four entries by hand,
// so a change in the number of kinds must be made in all these places.
const std::array<Kind, 4> kKinds = {{{u"Nakit Tahsilat", u"Nakit Tahsilat"},
                                     {u"Kredi Kartı Tahsilat", u"K.Kart Tahsilat"},
                                     {u"Çek Tahsilat", u"Çek Tahsilat"},
                                     {u"Senet Tahsilat", u"Senet Tahsilat"}}};

} // namespace

CollectionReceipt::CollectionReceipt(shell::EntryLineArea &entry, shell::PrintPanelArea &printPanel,
                                     shell::DataControlsArea &data, shell::SharedState &state)
    : m_entry(entry), m_printPanel(printPanel), m_data(data), m_state(state)
{
}

// Bakiye already has the collections taken off, so they are added back. A signed balance of 200
// with 50 collected gives Borç 250; -80 with 50 gives Alacak 30. Exactly zero is labelled Alacak.
std::pair<QString, double> CollectionReceipt::balanceBefore(double bakiye, const QString &hesap, double collected)
{
    const double before = signedBalance(bakiye, hesap) + collected;
    return {before > 0 ? QStringLiteral("Borç") : QStringLiteral("Alacak"), std::abs(before)};
}

void CollectionReceipt::TahsilatCmd_Click()
{
    // The lists follow the customer again however the receipt ends.
    const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
    print::Printer &p = print::Printer::instance();
    try {
        // Today's collections of the customer, by kind.
        Input in;
        // The day is read once, so the query and the printed date agree even if midnight passes in
        // between.
        in.today = io::Clock::today();
        m_state.DateCriterion = ReceiptPrinting::fromClause(in.today) + QStringLiteral(" And ")
                                + ReceiptPrinting::toClause(in.today);
        db::Recordset &card = *m_data.CariData->Recordset();
        const QString code = vb::CStr(card.value(QStringLiteral("CariKod")));
        m_data.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=? And ")
                                                + m_state.DateCriterion + QStringLiteral(" Order By Tarih"),
                                            {code});
        m_state.BusyState = common::busy::kJournalListMoving;
        common::BofEof(*m_data.HareketData);
        db::Recordset &rows = *m_data.HareketData->Recordset();
        // MoveNext belongs to the loop header so that the `continue` for skipped rows still
        // advances.
        for (; rows.RecordCount() > 0 && !rows.Eof(); rows.MoveNext()) {
            const QVariant collected = rows.value(QStringLiteral("Tahsilat"));
            const double amount = collected.isNull() ? 0.0 : vb::CDbl(collected);
            const QString kind = vb::CStr(rows.value(QStringLiteral("StokAd")));
            // Cancelled rows and amounts of zero or less add nothing; a null Tahsilat counts as
            // zero and is skipped too.
            if (amount <= 0 || vb::CStr(rows.value(QStringLiteral("Durum"))) == core::kinds::kCancelled)
                continue;
            // A row whose StokAd matches none of the kinds is left out of the sums, and so out of
            // the total.
            for (size_t i = 0; i < kKinds.size(); ++i) {
                if (kind == QStringView(kKinds[i].journal)) {
                    in.sums[i] += amount;
                    break;
                }
            }
        }
        in.bakiye = vb::CDbl(card.value(QStringLiteral("Bakiye")));
        in.hesap = vb::CStr(card.value(QStringLiteral("Hesap")));
        in.company = m_state.CompanyInfo;
        in.customerName = m_entry.Text1.at(0)->text();
        in.pickedDay = m_printPanel.DTPicker1->Value();
        in.priceFormat = m_state.PriceFormat;
        in.bottomLines = m_state.BottomLines;
        print(p, in);
    } catch (const std::exception &) {
        // An exception from the queries or from print() ends here and the unfinished document is
        // dropped; endDoc() is the last step of print().
        p.killDoc();
    }
}

void CollectionReceipt::print(print::Printer &p, const Input &in)
{
    const double total = in.sums[0] + in.sums[1] + in.sums[2] + in.sums[3];
    ReportPage page(p);
    page.setReportFont(shell::CompanyInfoFile::printSize(in.company));
    const double W = page.width();
    // Column positions are built from a, the width of nine digits, and h, half a digit. x3 always
    // comes to W - 120, which makes the margin m 60. With W = 4000, a = 900 and h = 50, x2 is
    // 2980, amounts end at 3890, labels at 2990, and the rules run from 60 to 3940.
    const double a = p.textWidth(QStringLiteral("000000000"));
    const double h = p.textWidth(QStringLiteral("0")) / 2;
    const double x0 = W - (3 * a + 120);
    const double x2 = x0 + 2 * a;
    const double x3 = x0 + 3 * a;
    const double m = std::max(0.0, (W - x3) / 2);
    const double amountEnd = x2 + m + a - h;
    const double labelEnd = x2 + m - h;
    auto amount = [&](double value) { page.rightAligned(amountEnd, vb::Format(value, in.priceFormat), false); };
    p.setCurrentX(0);
    p.print();
    p.setCurrentY(0);

    page.header(in.company, [&] {
        for (const QString &line :
             wrapName(in.customerName, W, [&p](const QString &text) { return p.textWidth(text); }))
            page.centred(line);
    });
    page.down(30);
    page.centred(QStringLiteral("Tarih : ") + vb::Format(in.pickedDay, QStringLiteral("Short Date"))
                 + QStringLiteral(" <> ") + vb::Format(in.today, QStringLiteral("Short Date")));
    page.down(30);
    page.rule(m, x3 + m);
    page.down(30);
    for (size_t i = 0; i < kKinds.size(); ++i) {
        // Only amounts above zero were added, so a zero sum means that there was no payment of
        // this kind, and its line is left out.
        if (in.sums[i] == 0)
            continue;
        page.leftAt(m, QString::fromUtf16(kKinds[i].printed), true);
        amount(in.sums[i]);
    }
    page.rule(m, x3 + m);
    page.down(30);
    page.rightAligned(x2 + m, QStringLiteral("Toplam"), true);
    amount(total);
    p.print();
    // The closing lines form a small account: with 200 still owed and 50 paid today they read 250
    // before, 50 collected, 200 left. The last amount is Bakiye as stored, with its side given by
    // in.hesap.
    const auto [side, before] = balanceBefore(in.bakiye, in.hesap, total);
    page.rightAligned(labelEnd, side, true);
    amount(before);
    page.rightAligned(labelEnd, QStringLiteral("Tahsilat"), true);
    amount(total);
    page.rightAligned(labelEnd, QStringLiteral("Kalan ") + in.hesap, true);
    amount(in.bakiye);
    page.bottomLines(in.bottomLines);
    p.endDoc();
}

} // namespace reports
