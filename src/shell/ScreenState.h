#pragma once

#include <QString>

namespace shell {

class Screen;

// State the main window keeps in what its controls show. It is read and written here only, so that no handler
// compares a caption or a colour of its own; the controls show what they always showed.

// Which list the total display (Label5) belongs to, kept in its background: white on the customer list, green on
// the entry line, red while the journal list has the focus (a tap on the total then sums the chosen line's day).
enum class TotalContext { CustomerList, EntryLine, Journal };
void setTotalContext(Screen &form, TotalContext context);
bool inJournalContext(const Screen &form);

// The kind of the line being entered (Label4's caption): one of the journal kinds of common/JournalKinds.h. Writing
// it runs the label's change handler, as any caption write does.
QString lineKind(const Screen &form);
void setLineKind(Screen &form, const QString &kind);

// How the product box searches (the caption of the header's search-mode label, Label1(1)): by name or by barcode.
// The stored setting may have left any other caption there, which is neither.
inline const QString kProductSearch = QStringLiteral(" Ürün");
inline const QString kBarcodeSearch = QStringLiteral(" Barkod");
QString searchMode(const Screen &form);
void setSearchMode(Screen &form, const QString &mode);

// Whether the group combo lists customer groups or product groups (the caption of ComboCmd, "Cari" or "Stok").
bool groupsOfCustomers(const Screen &form);
void setGroupsOfCustomers(Screen &form, bool customers);

// Whether a correction of the chosen journal line is offered: the exit button (Command3) then reads "Düzeltme".
bool correctionOffered(const Screen &form);
void offerCorrection(Screen &form);

} // namespace shell
