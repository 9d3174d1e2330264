#pragma once

#include <QObject>
#include <QString>

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct JournalListArea;
struct OptionMenusArea;
struct PrintPanelArea;
struct SharedState;
class WindowServices;
}

namespace sales {

class EntryLine;

// The journal list under the entry line: the current customer's journal rows (HareketData in HareketGrid).
//
// While it has the focus the total display is red, the header labels yellow and, for a sale, the OK button reads
// "Satır Sil" (so its press cancels the chosen line); the OK button is refused on a cancelled line unless
// deletions are allowed. Choosing a row shows that customer's total of the row's day and fills the product, price
// and quantity boxes from it (in return mode from the product's card, with the focus in the quantity box). A
// double tap on a sale line not yet transferred arms its correction on the exit button.
//
// A tap on the date heading flips the list between oldest and newest first; on the quantity or price heading it
// steps that column's number format and keeps it for the next start, unless the layout is fixed. The Delete key
// removes the chosen journal row after the user confirms, and only that row: the account and stock movements it
// caused stay as they are. Swiping pages the list (the grid behaviour of the window); meanwhile the record change
// stays quiet under BusyState 100, so the day total keeps the value of the row the swipe started from.
class JournalList : public QObject
{
public:
    // The parts of the window the journal list reads and marks.
    struct Areas
    {
        shell::JournalListArea &journal;
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::PrintPanelArea &printPanel;
        shell::OptionMenusArea &options;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    JournalList(const Areas &areas, EntryLine &entryLine);

    void HareketGrid_GotFocus();
    void HareketGrid_LostFocus();
    void HareketGrid_Click();
    void HareketGrid_DblClick();
    void HareketGrid_RowColChange();
    void HareketGrid_HeadClick(int column);
    void HareketGrid_KeyDown(int &keyCode, int shift);
    void HareketData_Reposition();

    // The format after `format` in the cycle of the quantity and price columns: "General Number", "Standard",
    // then three to six decimals, and round again; any other format starts the cycle.
    static QString nextNumberFormat(const QString &format);
    // The journal's record source after a tap on the date heading: ordered by Tarih the other way round (newest
    // first unless it was), the rest of the query kept. A bare table name becomes a select of all its rows.
    static QString dateOrderToggled(const QString &recordSource);

private:
    bool hasRecords() const;
    // A cancelled line may not be chosen for the OK button while deletions are off.
    bool currentLineRefused() const;
    void showDayTotal();
    void fillEntryBoxes();
    void cycleColumnFormat(int column, const QString &key);

    shell::JournalListArea &m_journal;
    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::PrintPanelArea &m_printPanel;
    shell::OptionMenusArea &m_options;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    EntryLine &m_entryLine;
};

} // namespace sales
