#pragma once

#include <QObject>
#include <QString>

namespace catalogue {
class CustomerCardEntry;
class ProductList;
}
namespace db {
class Recordset;
}
namespace shell {
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct OptionMenusArea;
struct ProductListArea;
struct SharedState;
class WindowServices;
}

namespace sales {

// The customer box Text1(0) and the product box Text1(1) of the entry line: finding a customer or a product by
// typing, by the on-screen keyboard, by code, barcode or serial number.
//
// - Typing moves the list behind the box to the first name that begins with the text, and completes the box to
//   that name with the untyped rest selected (the product box not while the keyboard window serves it). In the
//   search mode " Barkod" typing moves no list and completes nothing, so that a scanned code arrives whole.
// - The first tap on a box opens the on-screen keyboard (never for the product box in " Barkod" mode), the next
//   tap closes it and looks the text up; a look-up that finds nothing opens the new-card frame with the text.
// - Enter in the customer box shows the customer's journal; in the product box it looks the text up as a
//   barcode, a code, a name and at last a serial number, then moves on to the quantity box or, with
//   "Seçim Tamam", presses OK. A product found through a serial number leaves the number in ScannedSerial and its
//   product's code in ScannedSerialStokKod; both are cleared at the start of every Enter and tap look-up.
//
// A box text that is exactly the name of the card its list stands on moves nothing: the list's own record change
// writes that name, and the chosen card stays chosen when another has the same name.
//
// Typed text enters a name search as a Like value whose [ # % _ are matched as themselves while the user's own
// * and ? stay wildcards; code, barcode and serial look-ups are plain equality. Whatever way a handler ends, an
// error included, BusyState is back at 0; an error is reported in a message box and leaves the boxes as they were
// at that moment.
class EntrySearch : public QObject
{
public:
    // The parts of the window the boxes search in and write to.
    struct Areas
    {
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::ProductListArea &products;
        shell::OptionMenusArea &options;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    EntrySearch(const Areas &areas, catalogue::CustomerCardEntry &cards, catalogue::ProductList &productList);

    void Text1_Change(int index);
    void Text1_KeyUp(int index, int keyCode);
    void Text1_GotFocus(int index);
    void Text1_Click(int index);
    // Enter only; the key code is left for the key-press handler, which does the full look-up.
    void Text1_KeyDown(int index, int &keyCode);
    void Text1_KeyPress(int index, int &keyAscii);

    // The find criteria: the first name that begins with typed text, and a field that equals a value.
    static QString beginsWith(const QString &field, const QString &typed);
    static QString equals(const QString &field, const QString &value);

private:
    static bool standsOn(db::Recordset &rows, const QString &field, const QString &name);
    bool barcodeMode() const;
    // The name a box searches and completes on its list: a product's for the product box, for the customer box the
    // field the main list shows first.
    QString nameField(int index) const;
    void openKeyboardFor(int index);
    void lookUpTyped();
    void lookUpCustomerByTap();
    void lookUpProductByTap();
    void showCustomerJournal();
    void quickProductLookUp();
    void fullProductLookUp();
    bool findProduct(const QString &text);
    // Runs a handler step; an error is shown to the user instead of leaving the event handler.
    template <typename Step>
    void guarded(Step &&step);

    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::ProductListArea &m_products;
    shell::OptionMenusArea &m_options;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    catalogue::CustomerCardEntry &m_cards;
    catalogue::ProductList &m_productList;
};

} // namespace sales
