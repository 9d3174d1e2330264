#pragma once

#include "shell/CompanyInfoFile.h"

#include <QDate>
#include <QString>

#include <array>

namespace print {
class Printer;
}
namespace shell {
struct PrintPanelArea;
struct SharedState;
struct TurnoverPanelArea;
}

namespace reports {

// "Z-Raporu Yaz" in the turnover panel: the day's closing summary "Günlük Ciro" on the receipt printer, with the
// six totals as the turnover view shows them. Nothing is printed when the receipt printer is not installed.
class ZReport
{
public:
    ZReport(shell::PrintPanelArea &printPanel, shell::TurnoverPanelArea &turnoverPanel, shell::SharedState &state);

    void ZRaporu_Click();

    // What the summary prints.
    struct Input
    {
        shell::CompanyInfo company; // the header, and the print size
        QDate day;                  // the print panel's day
        // The captions of the six totals: sales, cash, card, cheque, note, returns.
        std::array<QString, 6> totals;
        QString priceFormat;
        float bottomLines = 0;
    };

    // Prints the summary and ends the document; a failure cancels it and false comes back.
    static bool print(print::Printer &printer, const Input &input);

private:
    shell::PrintPanelArea &m_printPanel;
    shell::TurnoverPanelArea &m_turnoverPanel;
    shell::SharedState &m_state;
};

} // namespace reports
