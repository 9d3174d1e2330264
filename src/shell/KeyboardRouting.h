#pragma once

#include <QObject>
#include <QString>

namespace shell {

struct CustomerCardArea;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct ProductCardArea;
struct SharedState;
struct StockReceiptArea;
struct TouchInputArea;
class WindowServices;

// Routes the on-screen keyboard's text from the hidden box Text5 to the box InputTarget names and runs the search
// that the typed text implies; closes the keypad and the system keyboard when an entry box loses the focus.
//
// Text5_Change takes the first case that applies: the stock-receipt product box (InputTarget 99); the keyboard's
// closing signal "Form2Off" (the customer list back to its default; any other text right after a closing is
// dropped); a new-product box; a new-customer box; an entry-line box, whose customer or product list is then
// re-queried on the typed start. A target that names no box of the chosen group drops the text. Afterwards
// KeyboardClosedMark is 0.
//
// Typed text enters the searches as a bound value: the user's * and ? keep their wildcard meaning, [ and # are
// matched as themselves, and an apostrophe is a character like any other. In the customer search every İ and i
// stands for any one letter, and the group narrows the list only while the keyboard window is not loaded.
class KeyboardRouting : public QObject
{
public:
    // The parts of the window the keyboard's text can go to, and the lists it searches.
    struct Areas
    {
        TouchInputArea &touchInput;
        EntryLineArea &entry;
        CustomerListArea &customers;
        CustomerCardArea &customerCard;
        ProductCardArea &productCard;
        StockReceiptArea &stockReceipt;
        DataControlsArea &data;
        SharedState &state;
        WindowServices &window;
    };

    explicit KeyboardRouting(const Areas &areas);

    void Text5_Change();
    void Text1_LostFocus();

    // The customer search's Like pattern for typed text, and the product search's.
    static QString customerPattern(const QString &typed);
    static QString productPattern(const QString &typed);

private:
    void searchCustomers(const QString &typed);
    void searchProducts(const QString &typed);

    const Areas m_areas;
};

} // namespace shell
