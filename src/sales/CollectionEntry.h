#pragma once

#include <QObject>

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct ListViewsArea;
struct SharedState;
class WindowServices;
}

namespace sales {

// The window side of a collection: reads the customer list's current card, the collection box, the payment type,
// the mode caption, the customer box and the current product, posts them, and only after the commit touches the
// screen: the customer list is refreshed on its own record source with the customer current (which re-points the
// customer's journal, movements and due dates), the due dates are refreshed, the collection box shows "0" and OK
// reads "Tamam"; in list mode the balance label shows the new balance.
//
// A refused or failed posting changes no control but OK and the busy state: the reason is shown, the busy state
// is idle again, OK reads "Tamam" and is enabled by the amount boxes' rule; the boxes keep what was typed.
class CollectionEntry : public QObject
{
public:
    // The parts of the window a collection reads and shows.
    struct Areas
    {
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::ListViewsArea &views;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit CollectionEntry(const Areas &areas);

    // True when the collection was posted.
    bool PostCollection();

private:
    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace sales
