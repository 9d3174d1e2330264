#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace print {
class Printer;
}
namespace shell {
struct DataControlsArea;
struct SharedState;
struct TurnoverPanelArea;
}

namespace reports {

// The order list "Sipariş Listesi": every journal row of the turnover range, oldest first, under a heading for
// each change of customer, with the total of the order rows ("Sipariş") only. The journal list on screen is left
// on the printed rows. Prints on the printer made current, sums on the open sum connection and closes it.
class OrderList
{
public:
    OrderList(shell::TurnoverPanelArea &turnoverPanel, shell::DataControlsArea &data, shell::SharedState &state);

    void print();

    // One journal row as the list prints it; the figures formatted, "" for Null.
    struct Row
    {
        QString customer;
        QString product;
        QString quantity;
        QString price;
        QString amount;
    };

    struct Input
    {
        double baseSize = 0; // the company file's print size
        QDate today;
        std::vector<Row> rows; // oldest first
        QString total;         // of the order rows, formatted; "" when there is none
    };

    // Prints the list. False when nothing was printed: the printer failed at the first line; a document that
    // failed later is cancelled.
    static bool print(print::Printer &printer, const Input &input);

private:
    shell::TurnoverPanelArea &m_turnoverPanel;
    shell::DataControlsArea &m_data;
    shell::SharedState &m_state;
};

} // namespace reports
