/*
 * Brings a data control's rows up to date and leaves it on the first one, taking the recordset
 * only after the events have run.
 */
#include "core/base/RowRefresh.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"

namespace core {

void BofEof(db::DataControl &BEdata, const std::function<void()> &letEventsRun)
{
    BEdata.Refresh();
    if (letEventsRun)
        letEventsRun();
    const std::shared_ptr<db::Recordset> rs = BEdata.Recordset();
    if (!rs->Bof())
        rs->MoveLast();
    if (!rs->Eof())
        rs->MoveFirst();
}

} // namespace core
