#pragma once

#include "sales/SaleLineEntry.h"

#include <QObject>

namespace shell {
struct CustomerListArea;
struct EntryLineArea;
struct HeaderArea;
struct SharedState;
}

namespace sales {

class CollectionEntry;
class JournalLineActions;

// The OK button Command2 of the entry line. Every press disables it first, so a second tap cannot post the line
// twice; the amount boxes and the journal list enable it again. A routine that presses OK while it is disabled
// calls Command2_Click itself.
//
// In entry mode a press posts the line under the open receipt, taking the next receipt number first when none is
// open; "Bekleyin" and the wait pointer show while it runs.
class OkButton : public QObject
{
public:
    // The areas are the sale line's: a press in entry mode posts it.
    OkButton(const SaleLineEntry::Areas &areas, JournalLineActions &lineActions, CollectionEntry &collections);

    void Command2_Click();

private:
    void postEntryLine();

    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::SharedState &m_state;
    SaleLineEntry m_saleLine;
    JournalLineActions &m_lineActions;
    CollectionEntry &m_collections;
};

} // namespace sales
