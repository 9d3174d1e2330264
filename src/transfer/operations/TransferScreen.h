#pragma once

#include <QString>
#include <QVariantList>

namespace transfer {

// What the window does between an operation's steps: its data controls let go of the files a routine writes and
// point at them again after it, its bar shows and hides, and a wait for busy central files ends on the bar, each at
// the moment it always has. An operation calls these at each step; every call does nothing unless the window (or a
// caller hooking in between the steps, as a test does) gives it.
class TransferScreen
{
public:
    enum class Step {
        Registry,         // the terminal registry entered, confirmed or checked
        JournalUpload,    // the tablet's journal lines to the shared journal
        CentralTest,      // the connection test's read of the company's customer file
        CustomerAccounts, // customers and their account movements
        StockSerials,     // stock movements and serial numbers
        Invoices,         // the tablet's invoices
        SalesmanUpload,   // the salesman's new cards and journal lines, staged for the central side
        JournalDownload,  // the journal rows, central movements and cards for this tablet
        SalesmanDownload, // the cards, groups and processed staged rows for this salesman
        StockTotals,      // the stock totals (GirenCikan) of the company
        FolderNumbers,    // the folder's yearly counters continued past the share's identifiers
        ClearingCopy,     // the day's copy of the tablet's databases before its period is cleared
        Clearing,         // the period cleared
    };

    virtual ~TransferScreen() = default;

    // Before the step's work starts.
    virtual void before(Step) {}
    // When the step's work has ended, whether it went or not.
    virtual void after(Step) {}
    // The connection test reached the company's customer file: the window shows it. Throws as its opening does.
    virtual void showCentralCustomers() {}
    // The rows of this salesman the central side has not processed yet, listed by the window from `select` on
    // `database` (a Windows path) with `parameters`: their number. Throws as the listing does.
    virtual int listPending(const QString &database, const QString &select, const QVariantList &parameters)
    {
        return 0;
    }
    // The same list read again: its number now. Throws as the listing does.
    virtual int listPendingAgain() { return 0; }
    // Words the operation says at once, before it goes on (the operator answers them first).
    virtual void say(const QString &words) {}
};

} // namespace transfer
