#pragma once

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

// The program's list of loaded windows: a window's load handler marks it, and a
// destroyed window leaves the list by itself.
void markFormLoaded(QWidget *window);
void markFormUnloaded(QWidget *window);
bool IsFormLoaded(const QWidget *window);

} // namespace common
