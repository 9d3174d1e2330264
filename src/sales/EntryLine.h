#pragma once

#include <QObject>

namespace shell {
class Form1;
}

namespace sales {

// The entry points other parts of the window call on the sales entry line: the customer list asks for the open
// sales and the header taps, the product grid's double tap for an amount box's keypad, the balance display for its
// formatting. The work is EntryHeader's and AmountBoxes'; the customer and product boxes are EntrySearch's.
class EntryLine : public QObject
{
public:
    explicit EntryLine(shell::Form1 &form);

    void Label5_Change();
    void ShowOpenSales();
    void Label1_Click(int index);
    void Text2_Click(int index);

private:
    shell::Form1 &m_form;
};

} // namespace sales
