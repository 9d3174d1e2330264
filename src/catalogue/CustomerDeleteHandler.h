#pragma once

#include <QObject>
#include <QString>

namespace shell {
class EntryLineActions;
class Screen;
}

namespace catalogue {

// Deleting from the customer list, only while "Silme Açık" is on. The Delete key removes the list's current row
// (whatever the view shows) after a confirmation and plays Recycle.wav. A double tap, behind the usage password,
// offers either to delete a card without account movements (after a confirmation) or to clear a customer's
// ledger in one transaction (CustomerDeletion). With deletions off the double tap takes the customer into the sale.
class CustomerDeleteHandler : public QObject
{
public:
    CustomerDeleteHandler(shell::Screen &form, shell::EntryLineActions &entryLine);

    void CariGrid_KeyDown(int &keyCode, int shift);
    void CariGrid_DblClick();
    void CarSil_Click();

private:
    // The usage password asked for, set or replaced; false ends the double tap without a word.
    bool passwordAccepted();
    void deleteCard();
    void clearMovements(const QString &cariKod);
    void restoreStockMovements();

    shell::Screen &m_form;
    shell::EntryLineActions &m_entryLine;
};

} // namespace catalogue
