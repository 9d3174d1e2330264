#pragma once

#include <QString>

namespace shell {

struct CustomerListArea;
struct EntryLineArea;
struct HeaderArea;

// State the main window keeps in what its controls show. It is read and written here only, so that no handler
// compares a caption or a colour of its own; the controls show what they always showed.

// Which list the total display (Label5) belongs to, kept in its background: white on the customer list, green on
// the entry line, red while the journal list has the focus (a tap on the total then sums the chosen line's day).
enum class TotalContext { CustomerList, EntryLine, Journal };
void setTotalContext(HeaderArea &form, TotalContext context);
bool inJournalContext(const HeaderArea &form);

// The kind of the line being entered (Label4's caption): one of the journal kinds of common/JournalKinds.h. Writing
// it runs the label's change handler, as any caption write does.
QString lineKind(const EntryLineArea &form);
void setLineKind(EntryLineArea &form, const QString &kind);

// How the product box searches (the caption of the header's search-mode label, Label1(1)): by name or by barcode.
// The stored setting may have left any other caption there, which is neither.
inline const QString kProductSearch = QStringLiteral(" Ürün");
inline const QString kBarcodeSearch = QStringLiteral(" Barkod");
QString searchMode(const HeaderArea &form);
void setSearchMode(HeaderArea &form, const QString &mode);

// Whether the group combo lists customer groups or product groups (the caption of ComboCmd, "Cari" or "Stok").
bool groupsOfCustomers(const CustomerListArea &form);
void setGroupsOfCustomers(CustomerListArea &form, bool customers);

// Whether a correction of the chosen journal line is offered: the exit button (Command3) then reads "Düzeltme".
bool correctionOffered(const EntryLineArea &form);
void offerCorrection(EntryLineArea &form);

} // namespace shell
