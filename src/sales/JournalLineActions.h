#pragma once

#include <QObject>

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct JournalListArea;
struct ProductListArea;
struct SharedState;
class WindowServices;
}

namespace sales {

// The window's side of cancelling and correcting a posted journal line, and the exit button that starts a
// correction: they read the current journal row and the entry boxes, run the window-free cancellation or
// correction, and show what it wrote. A refusal or a failure is shown and leaves every file and list as it was.
class JournalLineActions : public QObject
{
public:
    // The parts of the window a cancellation or a correction reads and refreshes.
    struct Areas
    {
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::ProductListArea &products;
        shell::JournalListArea &journal;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit JournalLineActions(const Areas &areas);

    // Cancels the journal list's current line (OK showing "Satır Sil", after the question).
    void CancelLine();
    // Applies a started correction to the line CorrectionDigerId names (OK while the exit button shows
    // "Düzeltme"). Applied or refused, the correction ends: "Çıkış", CorrectionDigerId empty, BusyState 0.
    void CorrectLine();
    // "Çıkış" closes the window through its query-unload and unload; "Düzeltme" starts the correction of the
    // journal list's current line.
    void Command3_Click();

private:
    void showBalance(double bakiye, const QString &hesap);
    void refreshLists();

    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::ProductListArea &m_products;
    shell::JournalListArea &m_journal;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace sales
