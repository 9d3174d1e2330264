#pragma once

#include <QObject>
#include <QString>

namespace shell {
class EntryLineActions;
class PrintActions;
class WindowServices;
struct CustomerListArea;
struct DataControlsArea;
struct DueDateArea;
struct EntryLineArea;
struct HeaderArea;
struct InvoiceFrameArea;
struct ListViewsArea;
struct PrintPanelArea;
struct SharedState;
struct StatementFrameArea;
struct StockViewArea;
}

namespace catalogue {

// The customer list and the current customer: choosing a row shows the customer in the entry line with its
// balance, points the customer's journal, movement and due-date lists at it and tells, in a popup, how many days
// its oldest open due date has waited. Also the list's heading sort, the statement and print-panel buttons and
// the due-date popup.
//
// The record change keeps quiet at BusyState 555, until the exit button is enabled and while the keyboard window
// is loaded; at 99 and above, and while the line kind is "Alış", it refreshes the three lists without pointing
// them at the new customer. While the invoice screen is open the journal list is the invoice screen's and is only
// refreshed.
class CustomerList : public QObject
{
public:
    // The parts of the screen it works on, and the window.
    struct Areas
    {
        shell::HeaderArea &header;
        shell::EntryLineArea &entry;
        shell::CustomerListArea &customers;
        shell::ListViewsArea &views;
        shell::StockViewArea &stockView;
        shell::InvoiceFrameArea &invoice;
        shell::PrintPanelArea &printPanel;
        shell::StatementFrameArea &statement;
        shell::DueDateArea &dueDate;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    CustomerList(const Areas &areas, shell::EntryLineActions &entryLine, shell::PrintActions &printing);

    void CariData_Reposition();
    void CariGrid_RowColChange();
    void CariGrid_Click();
    void CariGrid_GotFocus();
    void CariGrid_HeadClick(int column);
    void CariHesCmd_Click();
    void CariCmd_Click(int index);
    void VzgCmd_Click();
    void Label15_Click();
    void Vadefrm_Click();
    void Vadefrm_MouseDown(double x, double y);
    void Vadefrm_MouseUp(double x, double y);

    void ShowDueDays();

    // Where the due-date popup was grabbed, in its own coordinates; both 0 when it is not held.
    double VadeDragX = 0;
    double VadeDragY = 0;

    // The record sources of one customer's lists.
    static QString journalOf(const QString &cariKod);
    static QString movementsOf(const QString &cariKod);
    static QString dueDatesOf(const QString &cariKod);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString selectedCode() const;

    shell::HeaderArea &m_header;
    shell::EntryLineArea &m_entry;
    shell::CustomerListArea &m_customers;
    shell::ListViewsArea &m_views;
    shell::StockViewArea &m_stockView;
    shell::InvoiceFrameArea &m_invoice;
    shell::PrintPanelArea &m_printPanel;
    shell::StatementFrameArea &m_statement;
    shell::DueDateArea &m_dueDate;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    shell::EntryLineActions &m_entryLine;
    shell::PrintActions &m_printing;
};

} // namespace catalogue
