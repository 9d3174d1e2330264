#pragma once

#include "shell/EntryLineActions.h"

#include <QObject>

namespace shell {
struct HeaderArea;
}

namespace sales {

class AmountBoxes;
class EntryHeader;

// The entry points other parts of the window call on the sales entry line: the customer list asks for the open
// sales and the header taps, the product grid's double tap for an amount box's keypad, the balance display for its
// formatting. The work is EntryHeader's and AmountBoxes'; the customer and product boxes are EntrySearch's.
class EntryLine : public QObject, public shell::EntryLineActions
{
public:
    EntryLine(shell::HeaderArea &header, EntryHeader &entryHeader, AmountBoxes &amounts);

    void Label5_Change();
    void ShowOpenSales() override;
    void Label1_Click(int index) override;
    void Text2_Click(int index) override;

private:
    EntryHeader &m_entryHeader;
    AmountBoxes &m_amounts;
};

} // namespace sales
