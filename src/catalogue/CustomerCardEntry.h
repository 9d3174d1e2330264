#pragma once

#include <QObject>
#include <QString>

namespace shell {
class WindowServices;
struct CustomerCardArea;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct SharedState;
struct TouchInputArea;
}

namespace catalogue {

// The new-customer frame: ten boxes, the wholesaler check and "Vazgeç"/"Kaydet". Saving refuses a code, title or
// card number that a card of the customer list already has, and a code that any card of the file has; it then
// adds the card and lists it when the list's selection admits it.
//
// BusyState is 555 while a save runs and stays 555 after a refused code or title, until "Vazgeç" or a save that
// succeeds; a refused card number closes the frame and a write the database refuses keeps it open with "Kaydet"
// enabled, both with BusyState 0.
class CustomerCardEntry : public QObject
{
public:
    // The parts of the screen it works on, and the window.
    struct Areas
    {
        shell::CustomerCardArea &customerCard;
        shell::CustomerListArea &customers;
        shell::EntryLineArea &entry;
        shell::TouchInputArea &touch;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit CustomerCardEntry(const Areas &areas);

    // The frame in front with the typed customer name in its code and title boxes and the focus in the code box.
    void open(const QString &typed);

    void CariNew_Change();
    void CariNew_GotFocus(int index);
    void CariNew_Click(int index);
    void CariNew_KeyPress(int index, int &keyAscii);
    void CariNewCmd_Click(int index);

private:
    void cancel();
    void save();
    void refuse(const QString &message);
    void clearBoxes();
    QString groupOfNewCard() const;

    shell::CustomerCardArea &m_customerCard;
    shell::CustomerListArea &m_customers;
    shell::EntryLineArea &m_entry;
    shell::TouchInputArea &m_touch;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace catalogue
