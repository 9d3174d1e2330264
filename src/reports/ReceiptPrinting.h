#pragma once

#include "reports/ReceiptPage.h"
#include "reports/ReceiptPrintRun.h"

#include <QString>

namespace shell {
struct CollectionFrameArea;
struct DataControlsArea;
struct EntryLineArea;
struct OptionMenusArea;
struct PrintPanelArea;
struct SharedState;
}

namespace reports {

class PrintSteps;

// The print panel's "Günlük Yazdır " (Command5(1)) and "Tümünü Yazdır" (Command5(2)): one day's or one receipt's
// lines of the current customer, or every line from the picker's day on, printed as a receipt page. Callers are
// told apart by the marks they leave on the panel: the statement button and the receipt-number button disable
// themselves before they press "Günlük Yazdır ", the statement frame relabels "Tümünü Yazdır" as "Yazdır" before
// it presses it; a first press of "Tümünü Yazdır" only arms the all-lines print.
//
// The page goes on the paper stored with the receipt printer, or on the printer's own paper when none usable is
// stored. A receipt that cannot be printed is cancelled whole and a "Dikkat" box says why.
class ReceiptPrinting
{
public:
    ReceiptPrinting(shell::EntryLineArea &entry, shell::PrintPanelArea &printPanel,
                    shell::CollectionFrameArea &collection, shell::OptionMenusArea &options,
                    shell::DataControlsArea &data, shell::SharedState &state, PrintSteps &steps);

    void Command5_Click(int index);
    // A press of the button itself prints on the receipt printer when it is installed; presses in code keep the
    // printer their caller chose.
    void selectReceiptPrinter();

    // Where this press hands over to the statement, the CSV export and the reports button.
    void BuildStatementTable(const QDate &day);
    void ShowStatement();
    void ExportReceiptCsv(const ReceiptPrintRun &run);
    void PressCommand1();

    // What the page prints, from the window and the lines HareketData holds. Takes the receipt number of the
    // first line as the current one (the A5 page has none). Throws when something cannot be read: nothing is
    // printed then.
    ReceiptPage::Input pageInput(int index);

    // The date clauses of the selection, month first as the journal queries write them.
    static QString fromClause(const QDate &day);
    static QString toClause(const QDate &day);

private:
    // Step 5: which of the day's lines one press prints; false when the journal list is empty.
    bool chooseDayLines(ReceiptPrintRun &run);
    // Step 6: points the journal list at the lines to print; false when they could not be selected.
    bool selectLines(const ReceiptPrintRun &run);
    void sumLines(ReceiptPrintRun &run);
    void sumVat(ReceiptPrintRun &run);
    void printPage(const ReceiptPrintRun &run, int index);
    void closeRun();

    shell::EntryLineArea &m_entry;
    shell::PrintPanelArea &m_printPanel;
    shell::CollectionFrameArea &m_collection;
    shell::OptionMenusArea &m_options;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
    PrintSteps &m_steps;
};

} // namespace reports
