#pragma once

#include "core/totals/TurnoverTotals.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <utility>

namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct HeaderArea;
struct ListViewsArea;
struct PrintPanelArea;
struct SharedState;
struct TurnoverPanelArea;
class WindowServices;
}

namespace catalogue {
class StockViews;
}

namespace reports {

class PrintButtons;

// The daily turnover view: "Ciro" (CiroChk) turns the main list into the journal lines from the print panel's day
// on, with the six totals of that period in the turnover panel (Label9 2, 3, 4, 6, 8, 10); the panel's pickers
// (DTPicker2) choose a range of whole days instead. Clearing "Ciro" puts the customer list back (the stock levels,
// while "Stok" is still ticked, so that the list and the searches agree with that box); the totals stay
// where they are for the print and the Z report. The panel's print button presses the reports button, and its
// right button (or context-menu request) offers the choice between the turnover and the order list.
//
// A journal or a sum that cannot be read shows one "Dikkat" box naming the file; the totals not read show "0".
// Group names enter the list's query as bound values.
class TurnoverView : public QObject
{
public:
    // The parts of the window the view reads and changes.
    struct Areas
    {
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::ListViewsArea &views;
        shell::PrintPanelArea &printPanel;
        shell::TurnoverPanelArea &turnoverPanel;
        shell::DataControlsArea &data;
        shell::SharedState &state;
        shell::WindowServices &window;
    };

    TurnoverView(const Areas &areas, PrintButtons &printButtons, catalogue::StockViews &stockViews);

    void CiroChk_Click();
    void DTPicker2_Change(int index);
    void Label9_Change(int index);
    void CiroYaz_Click(int index);
    void CiroYazCmd_Click();
    void CiroYazCmd_MouseDown(int button);
    // A double-click on the print panel opens no menu: there is none meant for it.
    void Frame3_DblClick();

    // Where the check box stood before the view moved it (twips).
    float SavedCiroChkPos = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterView();
    void leaveView();
    // Points the main list at the journal lines of the period, narrowed to the chosen group.
    void listJournal(const TurnoverTotals::Period &period);
    void showTotals(const TurnoverTotals::Period &period);
    void refreshList();
    void requery();
    void warn(const QString &what, const QString &file, const QString &error);

    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::PrintPanelArea &m_printPanel;
    shell::TurnoverPanelArea &m_turnoverPanel;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
    shell::WindowServices &m_window;
    PrintButtons &m_printButtons;
    catalogue::StockViews &m_stockViews;
    // Set while the view writes the pickers itself: their change handler waits for the user's own changes.
    bool m_settingPickers = false;
    // The list shows the journal: only then do the range pickers re-read it.
    bool m_inView = false;
    // The range the list and the totals were last computed for (or the pickers' days on entry).
    std::pair<QDate, QDate> m_range;
    // Whether the handler running has told of a failure already.
    bool m_warned = false;
};

} // namespace reports
