#pragma once

#include <QDate>
#include <QString>

namespace shell {
class ConnectionModes;
struct DataControlsArea;
struct OptionMenusArea;
struct PrintPanelArea;
struct SharedState;
struct StatementFrameArea;
}

namespace reports {

// The steps of a receipt print that reach beyond the page: the account statement rebuilt into its work table and
// shown on screen, and the receipt CSV file sent to the FTP server. The print handler calls them.
class PrintSteps
{
public:
    PrintSteps(shell::PrintPanelArea &printPanel, shell::StatementFrameArea &statement, shell::OptionMenusArea &options,
               shell::DataControlsArea &data, shell::SharedState &state, shell::ConnectionModes &connection);

    // Rebuilds the statement of the customer from the day on. Leaves DateCriterion as the clause of the movements
    // from the day on and CariHarData on the listed movements. A failed rebuild empties the statement view and is
    // reported when the statement is shown.
    void BuildStatementTable(const QString &cariKod, const QDate &day);
    // Enables "Cari Hesap" again and brings the statement frame up with the last rebuild, from its first row.
    void ShowStatement();
    // Writes, marks and uploads the receipt CSV of the lines HareketData holds: only in FTP mode, for a one-day or
    // one-receipt print (index 1) whose first line was never sent (an empty mark). Clears CurrentReceiptNo. A
    // failure shows nothing and leaves no file and no mark.
    void ExportReceiptCsv(int index, const QString &firstLineMark);

    // The statement work file beside the program.
    static QString workFile();

private:
    shell::PrintPanelArea &m_printPanel;
    shell::StatementFrameArea &m_statement;
    shell::OptionMenusArea &m_options;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
    shell::ConnectionModes &m_connection;
    bool m_rebuildFailed = false;
};

} // namespace reports
