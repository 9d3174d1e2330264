#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace shell {
struct BarcodeReaderArea;
struct CustomerListArea;
struct DataControlsArea;
struct DueDateArea;
struct EntryLineArea;
struct HeaderArea;
struct JournalListArea;
struct PrintPanelArea;
struct ProductListArea;
struct SerialFrameArea;
struct SharedState;
class WindowServices;
}

namespace sales {

// The caption labels over the sales screen's entry line and the totals beside them.
//
// A tap on a header label (Label1_Click) switches the scanner off, runs with the window disabled and always
// enables it again, whatever failed; each of its steps is skipped on an error and the next one runs. The mode
// label (index 0) is the one switch between the customer list and the entry line of a sale: opening the line
// starts a new receipt and a fresh sale line and switches the scanner on again; nothing else does. A tap on the
// mode label while the customer list is narrowed to the wholesale group only puts the default list back.
// A customer box text that is no card's exact title opens nothing.
//
// Focus moves asked for while the window is disabled are made once it is enabled again, in the order asked.
//
// The total display shows the customer's balance or a day total. Today's open sales are summed by the customer's
// name; a day without matching rows leaves the display as it was. A tap on the display while the journal list has
// the focus (the display is red) shows the customer's sales of the chosen line's day, 0 when there are none, and
// every tap copies the shown total into the collection box.
class EntryHeader : public QObject
{
public:
    // The parts of the window the header's taps switch between and fill.
    struct Areas
    {
        shell::HeaderArea &header;
        shell::EntryLineArea &entry;
        shell::CustomerListArea &customers;
        shell::ProductListArea &products;
        shell::JournalListArea &journal;
        shell::PrintPanelArea &printPanel;
        shell::DueDateArea &dueDate;
        shell::SerialFrameArea &serialFrame;
        shell::BarcodeReaderArea &reader;
        shell::SharedState &state;
        shell::DataControlsArea &data;
        shell::WindowServices &window;
    };

    explicit EntryHeader(const Areas &areas);

    void Label1_Click(int index);
    void ResetEntryLine();
    void ShowOpenSales();
    void Label5_Click();
    void Label3_Click();
    void Label4_Click();
    void Label11_Change();
    void Label2_Change();
    void Label5_Change();

    // "Tarih>=#mm/dd/yyyy 00:00:00# And Tarih<=#mm/dd/yyyy 23:59:59#": the whole of one day.
    static QString dayCriterion(const QDate &day);
    // The next price level after a caption and its price: a level without a price is skipped, to the special
    // price when there is one, else to the first price. Any caption outside the cycle counts as one without a
    // price.
    struct Level
    {
        QString caption;
        double price;
    };
    static Level nextPriceLevel(const QString &caption, const std::array<double, 4> &levels);

private:
    void searchModeTap();
    void priceLevelTap();
    // The mode tap; false when it stopped early (wholesale list restored, or no card has the customer's title).
    bool modeTap();
    void openEntryLine();
    void backToList();
    // The sum query of the total display on a journal file; nullopt for an empty sum.
    std::optional<double> sumOf(const QString &journalFile, const QString &query, const QVariantList &parameters);
    void focusLater(QWidget *control);
    void enableWindow();

    shell::HeaderArea &m_header;
    shell::EntryLineArea &m_entry;
    shell::CustomerListArea &m_customers;
    shell::ProductListArea &m_products;
    shell::JournalListArea &m_journal;
    shell::PrintPanelArea &m_printPanel;
    shell::DueDateArea &m_dueDate;
    shell::SerialFrameArea &m_serialFrame;
    shell::BarcodeReaderArea &m_reader;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
    std::vector<std::function<void()>> m_afterEnable;
};

} // namespace sales
