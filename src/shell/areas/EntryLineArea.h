#pragma once

#include <vector>

class QFrame;
class QPushButton;

namespace shell {

class Label;
class TextBox;

// The entry line: the customer and product boxes, the amounts, the line's kind and amount, and its two buttons.
struct EntryLineArea
{
    // The entry line: 0 customer, 1 product or barcode.
    std::vector<TextBox *> Text1;
    // 0 unit price, 1 quantity, 2 collection, 3 discount percentage (two characters).
    std::vector<TextBox *> Text2;
    Label *Label4 = nullptr;         // kind of the line: "Satış", "İade", "Alış"
    Label *Label2 = nullptr;         // line amount
    QPushButton *Command2 = nullptr; // "Tamam"
    QPushButton *Command3 = nullptr; // "Çıkış": held four seconds it closes the program; disabled until the first
                                     // activation, which is what keeps the list handlers quiet meanwhile
    // The entry line's customer part: the chosen customer's name (Label8) in the customer box's place, shown
    // exactly while the customer list is hidden.
    QFrame *Frame2 = nullptr;
    Label *Label8 = nullptr; // on Frame2: the customer's name in place of the customer box
};

} // namespace shell
