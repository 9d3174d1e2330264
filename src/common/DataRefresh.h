#pragma once

class QString;
class QWidget;

namespace db {
class DataControl;
}

namespace common {

// Refreshes a data control so that its recordset is complete and on its first
// row: refresh, yield once to the event loop, then move to the last row and
// back to the first. An empty recordset is not moved. The moves raise the
// control's record-change signal, which is why callers set BusyState first.
// Errors (missing file, table or field) go to the caller.
void BofEof(db::DataControl &BEdata);

// After a posting that wrote through its own connection: leaves the data control on the row whose `field` holds
// `code`, read again (BofEof) when the list does not hold that row yet (a card the posting made) or when the row
// it stood on was deleted meanwhile. When even the fresh list lacks the row (another group is shown), the list
// stays on its first row: it never stands on a row that no longer exists. Errors go to the caller.
void StandOnRow(db::DataControl &data, const QString &field, const QString &code);

// The program's list of loaded windows: a window's load handler marks it, and a
// destroyed window leaves the list by itself.
void markFormLoaded(QWidget *window);
void markFormUnloaded(QWidget *window);
bool IsFormLoaded(const QWidget *window);

} // namespace common
