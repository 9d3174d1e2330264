/*
 * Runs the frame in which a new customer card is typed, checked and stored. open() puts the typed
 * name in two boxes, edits decide whether saving is enabled, and the button handler closes the
 * on-screen keyboard before it cancels or saves. save() copies the boxes into a CustomerCard, has
 * NewCustomerCard check it against the current list and add it, then reloads CariData. BusyState
 * is shared with other handlers: while it is kBulkWork, CustomerList ignores moves of the customer
 * list, so the check, the write and the reload all come before the return to idle.
 */
#include "catalogue/CustomerCardEntry.h"

#include "catalogue/NewCustomerCard.h"
#include "common/BusyStates.h"
#include "common/KeyCodes.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/MessageService.h"
#include "shell/ComboBox.h"
#include "shell/KeyFilters.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/CustomerCardArea.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/TouchInputArea.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace catalogue {

namespace {

// Positions in CariNew. save() copies box i to card.boxes[i], so the boxes and the card's fields
// must keep the same order.
constexpr int kCode = 0;
constexpr int kTitle = 1;
constexpr int kCardNumber = 9;
using common::keys::kEnter;
const QString kWarning = QStringLiteral("Dikkat...");

} // namespace

CustomerCardEntry::CustomerCardEntry(const Areas &areas)
    : m_customerCard(areas.customerCard), m_customers(areas.customers), m_entry(areas.entry), m_touch(areas.touch),
      m_state(areas.state), m_data(areas.data), m_window(areas.window)
{
    // The index is captured by value because i is gone when a signal arrives. KeyPress passes the
    // key by reference, so the handler can change or drop it.
    for (int i = 0; i < int(m_customerCard.CariNew.size()); ++i) {
        shell::TextBox *box = m_customerCard.CariNew.at(i);
        connect(box, &QLineEdit::textChanged, this, [this] { CariNew_Change(); });
        connect(box, &shell::TextBox::GotFocus, this, [this, i] { CariNew_GotFocus(i); });
        connect(box, &shell::TextBox::Click, this, [this, i] { CariNew_Click(i); });
        connect(box, &shell::TextBox::KeyPress, this, [this, i](int &keyAscii) { CariNew_KeyPress(i, keyAscii); });
    }
    for (int i = 0; i < int(m_customerCard.CariNewCmd.size()); ++i)
        connect(m_customerCard.CariNewCmd.at(i), &QPushButton::clicked, this, [this, i] { CariNewCmd_Click(i); });
}

void CustomerCardEntry::open(const QString &typed)
{
    m_customerCard.CariFrm->show();
    m_customerCard.CariFrm->raise();
    m_customerCard.CariNew.at(kCode)->setText(typed);
    m_customerCard.CariNew.at(kTitle)->setText(typed);
    m_customerCard.CariNew.at(kCode)->setFocus();
}

void CustomerCardEntry::CariNew_Change()
{
    // Runs for an edit in any box, and for setText and clear as well. After a refusal, which
    // leaves saving disabled, the next edit enables it again if both boxes are filled.
    m_customerCard.CariNewCmd.at(1)->setEnabled(!m_customerCard.CariNew.at(kCode)->text().isEmpty()
                                                && !m_customerCard.CariNew.at(kTitle)->text().isEmpty());
}

void CustomerCardEntry::CariNew_GotFocus(int index)
{
    shell::TextBox *box = m_customerCard.CariNew.at(index);
    box->setSelection(0, int(box->text().size()));
    shell::program().InputTarget = float(index);
}

void CustomerCardEntry::CariNew_Click(int index)
{
    m_touch.Text5->setText(m_customerCard.CariNew.at(index)->text());
}

void CustomerCardEntry::CariNew_KeyPress(int index, int &keyAscii)
{
    if (index == kCode || index == kTitle) {
        // A result of 0 means the key was refused. Only the code and title boxes are filtered this
        // way.
        keyAscii = shell::RejectWildcardKey(keyAscii);
        if (keyAscii == 0)
            return;
    }
    if (keyAscii == kEnter) {
        // Enter is dropped and a Tab press is sent to the box in its place, to move on to the next
        // field. sendEvent delivers at once, so the event can live on the stack.
        keyAscii = 0;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(m_customerCard.CariNew.at(index), &tab);
        return;
    }
    keyAscii = shell::LowerCaseKey(keyAscii);
}

void CustomerCardEntry::CariNewCmd_Click(int index)
{
    if (shell::program().KeyboardOpen) {
        shell::program().KeyboardOpen = false;
        if (m_window.keyboardLoaded())
            m_window.unloadKeyboard();
    }
    if (index == 0)
        cancel();
    else
        save();
}

// Unlike a successful save, giving up also empties the first entry-line box and puts the focus
// there.
void CustomerCardEntry::cancel()
{
    m_entry.Text1.at(0)->clear();
    m_entry.Text1.at(0)->setFocus();
    clearBoxes();
    m_customerCard.CariFrm->hide();
    m_state.BusyState = common::busy::kIdle;
}

void CustomerCardEntry::clearBoxes()
{
    for (shell::TextBox *box : m_customerCard.CariNew)
        box->clear();
}

// The check box wins over the combo. With the combo's first entry (index 0) the card gets
// "Müşteri" instead of that entry's text; with another index it gets the text shown.
QString CustomerCardEntry::groupOfNewCard() const
{
    if (m_customerCard.CariChk->isChecked())
        return QStringLiteral("Toptan");
    if (m_customers.GurupCombo->ListIndex() == 0)
        return QStringLiteral("Müşteri");
    return m_customers.GurupCombo->Text();
}

// The focus goes to the code box for a taken title too. Saving stays disabled until a box is
// edited.
void CustomerCardEntry::refuse(const QString &message)
{
    ui::MsgBox(message, ui::vbQuestion, kWarning);
    m_customerCard.CariNew.at(kCode)->setFocus();
}

void CustomerCardEntry::save()
{
    // Disabled first, so that a second click cannot start another save while this one runs or
    // shows a message.
    m_customerCard.CariNewCmd.at(1)->setEnabled(false);
    m_state.BusyState = common::busy::kBulkWork;
    if (m_customerCard.CariNew.at(kCode)->text().isEmpty()) {
        m_customerCard.CariNew.at(kCode)->setFocus();
        return;
    }
    if (m_customerCard.CariNew.at(kTitle)->text().isEmpty()) {
        m_customerCard.CariNew.at(kTitle)->setFocus();
        return;
    }

    CustomerCard card;
    // CariNew must hold at least as many boxes as the card has.
    for (int i = 0; i < int(card.boxes.size()); ++i)
        card.boxes[i] = m_customerCard.CariNew.at(i)->text();
    card.group = groupOfNewCard();

    try {
        const std::shared_ptr<db::Recordset> listed = m_data.CariData->Recordset();
        switch (NewCustomerCard::check(*listed, m_data.CariData->DatabaseName(), card)) {
        case CardRefusal::CodeTaken:
        case CardRefusal::CodeElsewhere:
            refuse(QStringLiteral("Dikkat Bu Cari Kodu Kayıtlı..!"));
            return;
        case CardRefusal::TitleTaken:
            refuse(QStringLiteral("Dikkat Bu Unvan Kayıtlı..!"));
            return;
        case CardRefusal::CardNumberTaken:
            ui::MsgBox(QStringLiteral("Bu Kart Numarası Kullanılmış...?"));
            // Only the number is cleared. The other boxes keep their text, and the next open()
            // overwrites just the code and the title.
            m_customerCard.CariNew.at(kCardNumber)->clear();
            m_customerCard.CariFrm->hide();
            m_state.BusyState = common::busy::kIdle;
            return;
        case CardRefusal::None:
            break;
        }
        NewCustomerCard::add(*listed, card);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Cari Kart Kaydedilemedi..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   kWarning);
        m_customerCard.CariNewCmd.at(1)->setEnabled(true);
        m_state.BusyState = common::busy::kIdle;
        return;
    }

    m_customerCard.CariNewCmd.at(1)->setEnabled(true);
    // This has a try of its own because a failed reload must not be reported as a failed save: the
    // user would enter the stored card again.
    try {
        m_data.CariData->Refresh();
    } catch (const std::exception &) {
        // The card is stored; a list that cannot be read again shows it at the next refresh.
    }
    // Emptying the code box runs CariNew_Change, which disables the save button again until open()
    // or the user fills both boxes.
    clearBoxes();
    m_customerCard.CariFrm->hide();
    m_state.BusyState = common::busy::kIdle;
}

} // namespace catalogue
