#pragma once

#include <QObject>
#include <QString>

namespace shell {
class EntryLineActions;
class WindowServices;
struct CustomerCardArea;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct JournalListArea;
struct ListViewsArea;
struct OptionMenusArea;
struct ProductCardArea;
struct ProductListArea;
struct SharedState;
struct StockViewArea;
}

namespace catalogue {

// The product grid and the product search of the stock view: a tap puts the product into an empty entry line
// (at the lowest price allowed when a minimum sale percentage is set), a double tap asks for the quantity, the
// focus returns the entry line to a plain sale, the first two headings sort, the Delete key deletes the product
// card after a question, and a row change before the screen is ready puts the price into the price box. Also the
// new-product frame, which only collects text and can be cancelled, and the search box of the stock view.
class ProductList : public QObject
{
public:
    // The parts of the screen it works on, and the window.
    struct Areas
    {
        shell::ProductListArea &products;
        shell::EntryLineArea &entry;
        shell::HeaderArea &header;
        shell::CustomerListArea &customers;
        shell::JournalListArea &journal;
        shell::ListViewsArea &views;
        shell::StockViewArea &stockView;
        shell::ProductCardArea &productCard;
        shell::CustomerCardArea &customerCard;
        shell::OptionMenusArea &options;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    ProductList(const Areas &areas, shell::EntryLineActions &entryLine);

    void StokGrid_Click();
    void StokGrid_DblClick();
    void StokGrid_GotFocus();
    void StokGrid_HeadClick(int column);
    void StokGrid_KeyDown(int &keyCode, int shift);
    void StokGrid_RowColChange();

    // Opens the new-product frame with the last product search text in the code and name boxes.
    void openNewProduct();
    void StokNew_Change(int index);
    void StokNew_GotFocus(int index);
    void StokNew_KeyPress(int index, int &keyAscii);
    void StokNewCmd_Click(int index);
    void Label7_MouseMove(int index);

    void Stoktxt_Click();
    void Stoktxt_Change();
    void Stoktxt_GotFocus();

    // "Field Like '<typed>*'": the typed text's own * and ? stay wildcards, [ and # match themselves, and an
    // apostrophe cannot end the literal.
    static QString beginsWith(const QString &field, const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    shell::ProductListArea &m_products;
    shell::EntryLineArea &m_entry;
    shell::HeaderArea &m_header;
    shell::CustomerListArea &m_customers;
    shell::JournalListArea &m_journal;
    shell::ListViewsArea &m_views;
    shell::StockViewArea &m_stockView;
    shell::ProductCardArea &m_productCard;
    shell::CustomerCardArea &m_customerCard;
    shell::OptionMenusArea &m_options;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    shell::EntryLineActions &m_entryLine;
};

} // namespace catalogue
