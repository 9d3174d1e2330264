/*
 * Deletes customer cards or clears their movements on request from the customer grid. The Delete
 * key goes straight to the shared row deletion, while a double tap asks for the password, words
 * the popup menu's single action and leaves the work to CarSil_Click. That method decides afresh
 * between deleting the card and clearing its movements, and ends with restoreStockMovements on
 * every path. This last step is needed because clearing narrows StokHarData to one customer and
 * leaves BusyState set.
 */
#include "catalogue/CustomerDeleteHandler.h"

#include "catalogue/RowDeletion.h"
#include "common/BusyStates.h"
#include "common/DataRefresh.h"
#include "common/KeyCodes.h"
#include "core/base/ResumeNext.h"
#include "core/base/TableNames.h"
#include "core/posting/CustomerDeletion.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/devices/SoundPlayer.h"
#include "platform/io/PasswordHash.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "shell/EntryLineActions.h"
#include "shell/OptionSettings.h"
#include "shell/SharedState.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/OptionMenusArea.h"
#include "shell/areas/ProductListArea.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace catalogue {

namespace {

using common::keys::kDelete;
const QString kSize = QStringLiteral("Size");
// What is stored under this key is the hash of the usage password, or an empty text when none is
// set.
const QString kPasswordKey = QStringLiteral("aSif");
const QString kPasswordTitle = QStringLiteral("Kullanım Şifresi");
const QString kWarning = QStringLiteral("Dikkat...");

} // namespace

// The areas are kept as references, so they must outlive this handler.
CustomerDeleteHandler::CustomerDeleteHandler(shell::CustomerListArea &customers, shell::ProductListArea &products,
                                             shell::OptionMenusArea &options, shell::SharedState &state,
                                             shell::DataControlsArea &data, shell::EntryLineActions &entryLine)
    : m_customers(customers), m_products(products), m_options(options), m_state(state), m_data(data),
      m_entryLine(entryLine)
{
    connect(m_customers.CariGrid, &ui::DBGrid::keyDown, this,
            [this](int &keyCode, int shift) { CariGrid_KeyDown(keyCode, shift); });
    connect(m_customers.CariGrid, &ui::DBGrid::dblClick, this, [this] { CariGrid_DblClick(); });
    connect(m_customers.CarSil, &QAction::triggered, this, [this] { CarSil_Click(); });
}

void CustomerDeleteHandler::CariGrid_KeyDown(int &keyCode, int)
{
    if (keyCode != kDelete)
        return;
    // The key is zeroed whether or not deletions are switched on; the menu flag is passed on to
    // deleteRowOnRequest.
    keyCode = 0;
    deleteRowOnRequest(*m_data.CariData, m_options.Silme->isChecked());
}

void CustomerDeleteHandler::CariGrid_DblClick()
{
    if (!m_options.Silme->isChecked()) {
        m_entryLine.Label1_Click(0);
        return;
    }
    if (!passwordAccepted())
        return;
    // The card is read only after the password has been accepted, so an empty list still asks for
    // it.
    const std::shared_ptr<db::Recordset> card = m_data.CariData->Recordset();
    if (card->RecordCount() == 0)
        return;
    const CustomerDeletion deletion(m_data.CariData->DatabaseName(), m_data.StokHarData->DatabaseName(),
                                    m_data.HareketData->DatabaseName());
    // The caption only announces the action. CarSil_Click repeats the hasMovements test and does
    // not rely on this text.
    m_customers.CarSil->setText(deletion.hasMovements(card->value(0).toString())
                                    ? QStringLiteral("Cari Hareketleri Sil")
                                    : QStringLiteral("Cari Kartı Sil"));
    // popup() returns at once. The deletion starts later, when CarSil is triggered, so nothing
    // read here can be handed on to it.
    m_customers.PopMenu->popup(QCursor::pos());
}

// With no stored hash, the first non-empty answer becomes the password and is accepted. With one,
// the answer must match it, and then a second prompt sets the password for the next time: typing
// the same text keeps it, another text replaces it.
bool CustomerDeleteHandler::passwordAccepted()
{
    const shell::OptionSettings settings;
    const QString stored = settings.text(kSize, kPasswordKey);
    const QString typed = ui::InputBox(QStringLiteral("Lütfen Kullanım Şifresi Girin"), kPasswordTitle, QString(),
                                       true);
    if (stored.isEmpty()) {
        if (typed.isEmpty())
            return false;
        settings.saveText(kSize, kPasswordKey, io::hashPassword(typed));
        return true;
    }
    if (!io::verifyPassword(stored, typed))
        return false;
    const QString renewed = ui::InputBox(QStringLiteral("Lütfen Kullanım Şifresi Tekrar,\n\nYada Yeni Şifre Girin"),
                                         kPasswordTitle, QString(), true);
    // An empty answer leaves no password: the next double tap asks for a new one.
    settings.saveText(kSize, kPasswordKey, renewed.isEmpty() ? QString() : io::hashPassword(renewed));
    return true;
}

// A customer with movements takes two rounds: the first clears the movements and does not go on to
// deleteCard, and a later double tap, finding none left, offers to delete the card.
void CustomerDeleteHandler::CarSil_Click()
{
    core::ResumeNext({[&] { common::BofEof(*m_data.CariHarData); }});
    try {
        const std::shared_ptr<db::Recordset> card = m_data.CariData->Recordset();
        if (card->RecordCount() > 0) {
            const QString code = card->value(0).toString();
            const CustomerDeletion deletion(m_data.CariData->DatabaseName(), m_data.StokHarData->DatabaseName(),
                                            m_data.HareketData->DatabaseName());
            if (deletion.hasMovements(code))
                clearMovements(code);
            else
                deleteCard();
        }
    } catch (const std::exception &) {
        // The card could not even be read: there is nothing to delete.
    }
    // Stands outside the try so that it also runs after a failed read, a declined question or a
    // failed clearing.
    restoreStockMovements();
}

void CustomerDeleteHandler::deleteCard()
{
    if (ui::MsgBox(QStringLiteral("Cari Kart Silinecek Emimisiniz..?"), ui::vbYesNo + ui::vbCritical) != ui::vbYes)
        return;
    // Caught here so that the user sees why the deletion failed; the catch in CarSil_Click would
    // swallow it silently. The row deleted is CariData's current one, so nothing may move the list
    // between the reading of the code and this call.
    try {
        deleteCurrentRow(*m_data.CariData);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Cari Kart Silinemedi..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   kWarning);
    }
}

// Points StokHarData at this customer's rows before the deletion runs. On success BusyState stays
// at kProductListMoving while the lists are refreshed, and restoreStockMovements sets it back to
// idle.
void CustomerDeleteHandler::clearMovements(const QString &cariKod)
{
    m_data.StokHarData->setRecordSource(QStringLiteral("Select * From StokHareket Where Carisi=") + db::quote(cariKod));
    core::ResumeNext({[&] { common::BofEof(*m_data.StokHarData); }});
    m_state.BusyState = common::busy::kProductListMoving;
    try {
        CustomerDeletion(m_data.CariData->DatabaseName(), m_data.StokHarData->DatabaseName(),
                         m_data.HareketData->DatabaseName())
            .clearMovements(cariKod);
    } catch (const std::exception &error) {
        // Back to idle before the message box, so the screen is not held busy while the user reads
        // it.
        m_state.BusyState = common::busy::kIdle;
        ui::MsgBox(QStringLiteral("Cari Hareketleri Silinemedi..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   kWarning);
        return;
    }
    // The customer's lists and the product figures show what is left.
    core::ResumeNext({
        [&] { common::BofEof(*m_data.CariHarData); },
        [&] { common::BofEof(*m_data.HareketData); },
        [&] { m_products.StokGrid->Refresh(); },
        [&] { m_customers.CariGrid->Refresh(); },
    });
}

// Gives StokHarData its whole table again, whatever clearMovements did to it.
void CustomerDeleteHandler::restoreStockMovements()
{
    m_state.BusyState = common::busy::kIdle;
    m_data.StokHarData->setRecordSource(core::tables::kStokHareket);
    core::ResumeNext({[&] { common::BofEof(*m_data.StokHarData); }});
    // The marquee style is 3 while the customer list has rows and 5 when it is empty, which can be
    // the case once the last card is deleted.
    core::ResumeNext(
        {[&] { m_customers.CariGrid->setMarqueeStyle(m_data.CariData->Recordset()->RecordCount() > 0 ? 3 : 5); }});
}

} // namespace catalogue
