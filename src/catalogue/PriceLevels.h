#pragma once

#include <QObject>

#include <optional>

namespace shell {
class WindowServices;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct ListViewsArea;
struct OptionMenusArea;
struct SerialFrameArea;
struct SharedState;
}

namespace catalogue {

struct SpecialPrices;

// The price levels of the current product: every move of the product list works out its four prices for the
// current customer into PriceLevels and, while the sales entry line shows, fills the line with the product, the
// price of the chosen level less the discount and the level's default quantity.
//
// Quiet while the product list pages or a posting moves it (BusyState 66) and while the keyboard window is loaded.
// The routine may re-enter itself: writing the product box runs that box's own search, which can move the list to
// another product; the inner run finishes first, and the outer one then fills price and quantity from the product
// current at that moment.
class PriceLevels : public QObject
{
public:
    // The parts of the screen it works on, and the window.
    struct Areas
    {
        shell::HeaderArea &header;
        shell::EntryLineArea &entry;
        shell::CustomerListArea &customers;
        shell::ListViewsArea &views;
        shell::SerialFrameArea &serialFrame;
        shell::OptionMenusArea &options;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit PriceLevels(const Areas &areas);

    void StokData_Reposition();

private:
    // The special prices of the current product for the current customer; none without a customer card current
    // in the main list.
    std::optional<SpecialPrices> specialPrices(const QString &stokKod) const;
    void loadLevels();
    void fillEntryLine();

    shell::HeaderArea &m_header;
    shell::EntryLineArea &m_entry;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::SerialFrameArea &m_serialFrame;
    shell::OptionMenusArea &m_options;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace catalogue
