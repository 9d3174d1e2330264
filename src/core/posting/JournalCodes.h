#pragma once

#include <QString>

namespace sales {

// The codes every posting writes into its journal, stock and account rows.
namespace codes {

// The kinds of line (Durum) are core::kinds.

// Where a movement came from (Nerde): the stock movements and both legs of a collection, the account movement of a
// goods line, an invoice line.
inline const QString FromStock = QStringLiteral("C");
inline const QString FromSale = QStringLiteral("S");
inline const QString FromInvoice = QStringLiteral("F");

// The transfer mark of a journal line (Sube): exported as a receipt file, sent by the transfer program.
inline const QString Exported = QStringLiteral("x");
inline const QString Sent = QStringLiteral("X");

// The tablet code on journal rows: "Dorvika" and the terminal number less one ("Dorvika0" on terminal 01).
QString journalTabletCode(const QString &terminalNo);
// The tablet code on stock movements: "Dorvika" and the terminal number as two digits ("Dorvika01").
QString stockTabletCode(const QString &terminalNo);

} // namespace codes

} // namespace sales
