#pragma once

#include <QObject>
#include <QString>

namespace shell {
class EntryLineActions;
struct CustomerListArea;
struct DataControlsArea;
struct OptionMenusArea;
struct ProductListArea;
struct SharedState;
}

namespace catalogue {

// Deleting from the customer list, only while "Silme Açık" is on. The Delete key removes the list's current row
// (whatever the view shows) after a confirmation and plays Recycle.wav. A double tap, behind the usage password,
// offers either to delete a card without account movements (after a confirmation) or to clear a customer's
// ledger in one transaction (CustomerDeletion). With deletions off the double tap takes the customer into the sale.
class CustomerDeleteHandler : public QObject
{
public:
    CustomerDeleteHandler(shell::CustomerListArea &customers, shell::ProductListArea &products,
                          shell::OptionMenusArea &options, shell::SharedState &state, shell::DataControlsArea &data,
                          shell::EntryLineActions &entryLine);

    void CariGrid_KeyDown(int &keyCode, int shift);
    void CariGrid_DblClick();
    void CarSil_Click();

private:
    // The usage password asked for, set or replaced; false ends the double tap without a word.
    bool passwordAccepted();
    void deleteCard();
    void clearMovements(const QString &cariKod);
    void restoreStockMovements();

    shell::CustomerListArea &m_customers;
    shell::ProductListArea &m_products;
    shell::OptionMenusArea &m_options;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::EntryLineActions &m_entryLine;
};

} // namespace catalogue
