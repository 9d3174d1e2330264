#pragma once

#include <functional>

namespace db {
class DataControl;
}

namespace core {

// Refreshes a data control so that its recordset is complete and on its first row: refresh, let the program's
// events run once (`letEventsRun`, which may be empty), then move to the last row and back to the first. An empty
// recordset is not moved. The moves raise the control's record-change signal. Errors (missing file, table or
// field) go to the caller.
void BofEof(db::DataControl &BEdata, const std::function<void()> &letEventsRun);

} // namespace core
