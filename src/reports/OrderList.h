#pragma once

namespace shell {
class Form1;
}

namespace reports {

// The order list "Sipariş Listesi": every journal row of the turnover range, oldest first, under a heading for
// each change of customer, with the total of the order rows ("Sipariş") only. The journal list on screen is left
// on the printed rows. Prints on the printer made current, sums on the open sum connection and closes it.
class OrderList
{
public:
    explicit OrderList(shell::Form1 &form);

    void print();

private:
    shell::Form1 &m_form;
};

} // namespace reports
