#pragma once

#include <QClipboard>
#include <QObject>

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct SharedState;
class WindowServices;
}

namespace sales {

class SerialEntry;

// The amount boxes of the entry line: Text2(0) unit price, (1) quantity, (2) collection, (3) discount percentage.
//
// What they promise: a box is never left empty (a change or a departure puts "0" in it); the price never stays
// below the minimum price while the minimum-sale percentage is set; while OK reads "Tamam" it is enabled exactly
// when quantity + collection is not 0; the collection box is always in the price format; Label2 holds quantity x
// price. A text that is no number counts as 0 in all of this. The price, quantity and collection boxes take only
// keys that keep them numeric, pasted text included; Enter in any of the four only moves the focus on.
//
// A tap opens the keypad for the box (never twice, never without a customer in list mode or a product in entry
// mode); leaving a box of a purchase line with a quantity opens the serial-number frame afresh while the
// serial-number option is on.
class AmountBoxes : public QObject
{
public:
    // The parts of the window the boxes read and write.
    struct Areas
    {
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    AmountBoxes(const Areas &areas, SerialEntry &serials);

    void Text2_Change(int index);
    void Text2_Click(int index);
    void Text2_GotFocus(int index);
    void Text2_KeyPress(int index, int &keyAscii);
    void Text2_LostFocus(int index);

    // The number a box holds, in whatever number format the program wrote it; 0 for a text that is no number.
    static double amountOf(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pastes the clipboard into a box one character at a time through the key filter, as if typed.
    void pasteFiltered(int index, QClipboard::Mode mode);
    bool belowMinimumCorrected();

    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    SerialEntry &m_serials;
    // The box's last focus-out went to another window or a popup.
    bool m_windowFocusOut = false;
};

} // namespace sales
