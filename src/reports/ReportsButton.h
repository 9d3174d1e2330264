#pragma once

namespace sales {
class QuickCollection;
}
namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct ListViewsArea;
struct OptionMenusArea;
struct PrintPanelArea;
struct SharedState;
struct TurnoverPanelArea;
class WindowServices;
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
    // The parts of the window the button reads and changes.
    struct Areas
    {
        shell::HeaderArea &header;
        shell::EntryLineArea &entry;
        shell::CustomerListArea &customers;
        shell::ListViewsArea &views;
        shell::PrintPanelArea &printPanel;
        shell::TurnoverPanelArea &turnoverPanel;
        shell::OptionMenusArea &options;
        shell::DataControlsArea &data;
        shell::SharedState &state;
        shell::WindowServices &window;
    };

    ReportsButton(const Areas &areas, sales::QuickCollection &quickCollection);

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

    shell::HeaderArea &m_header;
    shell::EntryLineArea &m_entry;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::PrintPanelArea &m_printPanel;
    shell::TurnoverPanelArea &m_turnoverPanel;
    shell::OptionMenusArea &m_options;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
    shell::WindowServices &m_window;
    sales::QuickCollection &m_quickCollection;
};

} // namespace reports
