#pragma once

#include <QObject>

namespace shell {
class Form1;
}

namespace sales {

// The entry line of the sales screen, as far as it is built: the balance display's own formatting. The customer
// and product boxes are EntrySearch's.
//
// ShowOpenSales and Label1_Click are called by the customer list, Text2_Click by the product grid's double tap;
// the open-sales total, the header captions' actions and the entry boxes' taps come with the sales entry and do
// nothing yet.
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
