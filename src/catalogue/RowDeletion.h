#pragma once

namespace db {
class DataControl;
}

namespace catalogue {

// The current row of a list is deleted and the next one becomes current, or the new last one when the deleted row
// was the last (an emptied list stays empty).
void deleteCurrentRow(db::DataControl &list);

// The Delete key on a list: while deletions are allowed and the list holds rows, asks "Kayıt Silinecek
// Emimisiniz..?" (No the default) and on Yes deletes the current row and plays the recycle sound.
void deleteRowOnRequest(db::DataControl &list, bool deletionsAllowed);

} // namespace catalogue
