/*
 * Reads the rows and the order total for the turnover panel's date range, then draws them as one
 * printed list. The member print() turns the two pickers into a criterion, leaves it in the shared
 * DateCriterion, points HareketData at the matching rows and sums on the shared AdoConn, which it
 * then closes and drops. What it read goes into an Input as finished text. The static print()
 * works from that Input and the printer alone, so the database reading is over before the page
 * begins.
 */
#include "reports/OrderList.h"

#include "common/DataRefresh.h"
#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printer.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "reports/ReportPage.h"
#include "reports/TurnoverPrint.h"
#include "shell/CompanyInfoFile.h"
#include "shell/SharedState.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/TurnoverPanelArea.h"

#include <algorithm>

namespace reports {

namespace {

const QString kAmount = QStringLiteral("#,##0.00");

// Null is tested before the conversion, so a row with a missing name still prints, with an empty
// cell.
QString text(const db::Recordset &rows, const char *field)
{
    const QVariant value = rows.value(QString::fromLatin1(field));
    return value.isNull() ? QString() : vb::CStr(value);
}

// A Null figure gives an empty cell, which keeps it apart from a stored zero.
QString amount(const db::Recordset &rows, const char *field)
{
    const QVariant value = rows.value(QString::fromLatin1(field));
    return value.isNull() ? QString() : vb::Format(value, kAmount);
}

} // namespace

OrderList::OrderList(shell::TurnoverPanelArea &turnoverPanel, shell::DataControlsArea &data, shell::SharedState &state)
    : m_turnoverPanel(turnoverPanel), m_data(data), m_state(state)
{
}

// The list and the total are read in separate guarded blocks, so neither depends on the other
// having worked. The same criterion text goes into both queries, which keeps them on the same
// days.
void OrderList::print()
{
    const QString criterion = TurnoverPrint::rangeCriterion(m_turnoverPanel.DTPicker2.at(0)->Value(),
                                                            m_turnoverPanel.DTPicker2.at(1)->Value());
    m_state.DateCriterion = criterion;
    bool haveRows = false;
    core::ResumeNext({[&] {
        m_data.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where ") + criterion
                                            + QStringLiteral(" Order By Tarih Asc"));
        common::BofEof(*m_data.HareketData);
        // Set last, so it stays false when either setting the source or the refresh throws.
        haveRows = true;
    }});

    // The total is read before the page, on the connection the reports button opened; it is closed either way.
    QString total;
    core::ResumeNext({[&] {
        if (!m_state.AdoConn)
            return;
        m_state.AdoRs = m_state.AdoConn->OpenRecordset(
            QStringLiteral("Select Sum(Tutar) From Datam Where Durum=? And ") + criterion, {QStringLiteral("Sipariş")});
        // A Sum over no rows still returns one row, holding Null, so the record count alone would
        // not show that there are no orders; the Null test leaves the total empty.
        if (m_state.AdoRs->RecordCount() > 0 && !m_state.AdoRs->value(0).isNull())
            total = vb::Format(m_state.AdoRs->value(0), kAmount);
    }});
    // The recordset is let go before the connection it was opened on is closed.
    m_state.AdoRs.reset();
    if (m_state.AdoConn) {
        core::ResumeNext({[&] { m_state.AdoConn->Close(); }});
        m_state.AdoConn.reset();
    }

    Input in;
    in.baseSize = shell::CompanyInfoFile::printSize(m_state.CompanyInfo);
    in.today = io::Clock::today();
    in.total = total;
    // Without an opened list there is nothing to copy, and the page prints with heads and total
    // alone. With one, the flag turns true after the last row: a read that fails at row 12 of 40
    // leaves it false and nothing is printed.
    bool complete = !haveRows;
    if (haveRows) {
        try {
            const auto rows = m_data.HareketData->Recordset();
            // An empty recordset has no first row to move to, so the count is checked before
            // MoveFirst.
            if (rows->RecordCount() > 0) {
                for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
                    in.rows.push_back({text(*rows, "CariAd"), text(*rows, "StokAd"), amount(*rows, "Miktar"),
                                       amount(*rows, "Fiyat"), amount(*rows, "Tutar")});
            }
            complete = true;
        } catch (const std::exception &) {
        }
    }
    // Rows that could not all be read print no list.
    if (complete)
        print(print::Printer::instance(), in);
}

bool OrderList::print(print::Printer &p, const Input &in)
{
    ReportPage page(p);
    // Measured in the first guarded step and used in the second, hence declared outside both.
    double P = 0, W = 0, d = 0;
    const bool started = cancelOnFailure(p, [&] {
        page.setPrinterReportFont(in.baseSize);
        P = page.width();
        W = p.width();
        // Measured before the size changes to 12, so the column width follows the company's print
        // size although the rows are printed at 8.
        d = p.textWidth(QStringLiteral("00000000"));
        p.setCurrentY(60);
        p.setFontSize(12);
        const QString title = QStringLiteral("Sipariş Listesi");
        p.setCurrentX((W - p.textWidth(title)) / 2);
        p.print(title);
    });
    if (!started)
        return false;
    return cancelOnFailure(p, [&] {
        // The three figure columns are d wide and the product gets what is left. With P = 3000 and
        // d = 500, x1 is 1440, x2 1940, x3 2440 and x4 2940; m is then (3000 - 2940) / 2 = 30, and
        // the rules run from 30 to 2970.
        const double x1 = P - (3 * d + 60);
        const double x2 = x1 + d;
        const double x3 = x2 + d;
        const double x4 = x3 + d;
        const double m = std::max(0.0, (P - x4) / 2);
        const auto ruleBelow = [&] {
            const double y = p.currentY() + 30;
            p.line(m, y, x4 + m, y);
        };
        const auto centredIn = [&](double from, double to, const QString &head, bool keepLine) {
            page.leftAt(from + (to - from - p.textWidth(head)) / 2, head, keepLine);
        };

        const QString today = vb::Format(in.today, QStringLiteral("Short Date"));
        p.setCurrentX((W - p.textWidth(today)) / 2);
        p.print(today);
        p.setFontSize(8);
        ruleBelow();
        page.down(30);
        centredIn(m, x1 + m, QStringLiteral("Ürün"), true);
        centredIn(x1 + m, x1 + m + d, QStringLiteral("Miktar"), true);
        centredIn(x2 + m, x2 + m + d, QStringLiteral("Fiyat"), true);
        centredIn(x3 + m, x3 + m + d, QStringLiteral("Tutar"), false);

        // Rows come by date, not by customer, so a heading marks a change of name: customers A, B,
        // A give three headings. As the comparison starts from an empty name, leading rows without
        // a customer get none.
        QString lastCustomer;
        for (const Row &row : in.rows) {
            if (row.customer != lastCustomer) {
                ruleBelow();
                page.down(60);
                lastCustomer = row.customer;
                p.setFontUnderline(true);
                page.leftAt(30, row.customer, false);
                p.setFontUnderline(false);
                page.down(30);
            }
            page.leftAt(30, page.fitted(row.product, x1), true);
            // The figures end at x2, x3 and x4, and the last one ends the line.
            page.rightAligned(x1 + d, row.quantity, true);
            page.rightAligned(x2 + d, row.price, true);
            page.rightAligned(x3 + d, row.amount, false);
        }
        ruleBelow();
        page.down(60);
        page.leftAt(30, QStringLiteral("Toplam Tutar"), true);
        page.rightAligned(x3 + d, in.total, false);
        // Ending the document belongs to the guarded step, so a failure here is handled like one
        // in the rows.
        p.endDoc();
    });
}

} // namespace reports
