#include "catalogue/RowDeletion.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/io/WinPath.h"
#include "platform/ui/MessageService.h"

namespace catalogue {

void deleteCurrentRow(db::DataControl &list)
{
    const std::shared_ptr<db::Recordset> rows = list.Recordset();
    rows->Delete();
    rows->MoveNext();
    if (rows->Eof() && rows->RecordCount() > 0)
        rows->MoveLast();
}

void deleteRowOnRequest(db::DataControl &list, bool deletionsAllowed)
{
    if (!deletionsAllowed || list.Recordset()->RecordCount() == 0)
        return;
    // A key is easily hit by mistake on a touch screen; a row is never deleted without a word.
    if (ui::MsgBox(QStringLiteral("Kayıt Silinecek Emimisiniz..?"), ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2)
        != ui::vbYes)
        return;
    deleteCurrentRow(list);
    devices::SoundPlayer::playAsync(io::programFolder() + QStringLiteral("/Recycle.wav"));
}

} // namespace catalogue
