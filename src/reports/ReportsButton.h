#pragma once

namespace sales {
class QuickCollection;
}
namespace shell {
class Screen;
}

namespace reports {

// The reports button "Yazdır" / "Tahsilat" (Command1). A press first makes the receipt printer current; without
// it nothing at all happens. Then, first match wins: in FTP mode the day receipt print runs (it exports and
// uploads the receipt); with the caption "Tahsilat" the quick collection frame opens for a customer whose balance
// is not zero; otherwise the print panel is shown or hidden, centred, with the main list, the collection and
// discount boxes and the payment-type label usable only while the panel is hidden. With the turnover view on and the
// main list shown it prints the order list ("Sipariş Yazdır") or the turnover; with the stock-level view on, the
// stock report. The reports print in the printer's face, in bold, at the company file's size; a size that is no
// number prints nothing.
class ReportsButton
{
public:
    ReportsButton(shell::Screen &form, sales::QuickCollection &quickCollection);

    void Command1_Click();

private:
    void quickCollection();
    void togglePrintPanel();
    // The journal connection the turnover's reports sum on; closed again by each of them, or at once when no
    // report follows.
    void openSumConnection();
    void closeSumConnection();
    void printTurnover();
    void printStock();

    shell::Screen &m_form;
    sales::QuickCollection &m_quickCollection;
};

} // namespace reports
