#pragma once

#include "core/posting/SaleLinePosting.h"

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct ProductListArea;
struct SerialFrameArea;
struct SharedState;
class WindowServices;
}

namespace sales {

// The window's side of posting the entry line: it reads the controls into the posting's values, runs the posting,
// and shows what it wrote (the lists, the balance, the entry line made ready for the next line).
class SaleLineEntry
{
public:
    // The parts of the window a sale line is read from and shown in.
    struct Areas
    {
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::ProductListArea &products;
        shell::SerialFrameArea &serialFrame;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit SaleLineEntry(const Areas &areas);

    // The entry line as the controls hold it now.
    SaleLineValues values() const;
    SaleLinePosting posting() const;
    // Throws PostingError when the line as it stands would be refused; writes nothing.
    void check() const;
    // Posts the line. A failure leaves every file, the entry line, the serial list and the identifiers as they
    // were, shows the failure box and puts the screen back (BusyState 0, OK usable). Returns whether it posted.
    bool PostSaleLine();

private:
    void showPosted(const SaleLinePosted &posted, const SaleLineValues &values);

    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::ProductListArea &m_products;
    shell::SerialFrameArea &m_serialFrame;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace sales
