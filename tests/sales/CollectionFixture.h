#pragma once

#include "EntryFixture.h"

#include <QString>
#include <QStringList>

// The entry fixture with the books of a collection: the customer "Kemal" (K1) owes 1000 (one debit movement on
// file, so that the cards agree with their movements), and the payment cards are on file as the template has them.
class CollectionFixture : public EntryFixture
{
public:
    // The sales screen in list mode with Kemal current in the customer list.
    window::Form1 &listMode();
    // The entry line open for Kemal (customer list hidden), Kemal current in the main list and "Elma" the product.
    window::Form1 &entryMode();
    // Writes the collection box as the keypad would.
    void setAmount(const QString &text);

    // Every row of every table of the data files, so that a failed posting can be shown to have changed nothing.
    QString snapshot() const;
    // The cards' totals agree with their movements, every balance with its totals, and each collection's two legs
    // balance under one identifier shared with exactly one journal line.
    void expectBooksBalance() const;
    // One column of the rows a query returns, as text, in order.
    static QStringList column(const QString &file, const QString &query);
    // The first row a query returns, column by column, as text ("<null>" for Null).
    static QStringList firstRow(const QString &file, const QString &query);

private:
    void books();
};
