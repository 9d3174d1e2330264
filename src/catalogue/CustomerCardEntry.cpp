#include "catalogue/CustomerCardEntry.h"

#include "catalogue/NewCustomerCard.h"
#include "common/BusyStates.h"
#include "common/KeyCodes.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "shell/ComboBox.h"
#include "shell/Screen.h"
#include "shell/KeyFilters.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace catalogue {

namespace {

constexpr int kCode = 0;
constexpr int kTitle = 1;
constexpr int kCardNumber = 9;
using common::keys::kEnter;
const QString kWarning = QStringLiteral("Dikkat...");

} // namespace

CustomerCardEntry::CustomerCardEntry(shell::Screen &form)
    : m_form(form)
{
    for (int i = 0; i < int(m_form.CariNew.size()); ++i) {
        shell::TextBox *box = m_form.CariNew.at(i);
        connect(box, &QLineEdit::textChanged, this, [this] { CariNew_Change(); });
        connect(box, &shell::TextBox::GotFocus, this, [this, i] { CariNew_GotFocus(i); });
        connect(box, &shell::TextBox::Click, this, [this, i] { CariNew_Click(i); });
        connect(box, &shell::TextBox::KeyPress, this, [this, i](int &keyAscii) { CariNew_KeyPress(i, keyAscii); });
    }
    for (int i = 0; i < int(m_form.CariNewCmd.size()); ++i)
        connect(m_form.CariNewCmd.at(i), &QPushButton::clicked, this, [this, i] { CariNewCmd_Click(i); });
}

void CustomerCardEntry::open(const QString &typed)
{
    m_form.CariFrm->show();
    m_form.CariFrm->raise();
    m_form.CariNew.at(kCode)->setText(typed);
    m_form.CariNew.at(kTitle)->setText(typed);
    m_form.CariNew.at(kCode)->setFocus();
}

void CustomerCardEntry::CariNew_Change()
{
    m_form.CariNewCmd.at(1)->setEnabled(!m_form.CariNew.at(kCode)->text().isEmpty()
                                        && !m_form.CariNew.at(kTitle)->text().isEmpty());
}

void CustomerCardEntry::CariNew_GotFocus(int index)
{
    shell::TextBox *box = m_form.CariNew.at(index);
    box->setSelection(0, int(box->text().size()));
    shell::program().InputTarget = float(index);
}

void CustomerCardEntry::CariNew_Click(int index)
{
    m_form.Text5->setText(m_form.CariNew.at(index)->text());
}

void CustomerCardEntry::CariNew_KeyPress(int index, int &keyAscii)
{
    if (index == kCode || index == kTitle) {
        keyAscii = shell::RejectWildcardKey(keyAscii);
        if (keyAscii == 0)
            return;
    }
    if (keyAscii == kEnter) {
        keyAscii = 0;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCoreApplication::sendEvent(m_form.CariNew.at(index), &tab);
        return;
    }
    keyAscii = shell::LowerCaseKey(keyAscii);
}

void CustomerCardEntry::CariNewCmd_Click(int index)
{
    if (shell::program().KeyboardOpen) {
        shell::program().KeyboardOpen = false;
        if (m_form.keyboardLoaded())
            m_form.unloadKeyboard();
    }
    if (index == 0)
        cancel();
    else
        save();
}

void CustomerCardEntry::cancel()
{
    m_form.Text1.at(0)->clear();
    m_form.Text1.at(0)->setFocus();
    clearBoxes();
    m_form.CariFrm->hide();
    m_form.BusyState = common::busy::kIdle;
}

void CustomerCardEntry::clearBoxes()
{
    for (shell::TextBox *box : m_form.CariNew)
        box->clear();
}

QString CustomerCardEntry::groupOfNewCard() const
{
    if (m_form.CariChk->isChecked())
        return QStringLiteral("Toptan");
    if (m_form.GurupCombo->ListIndex() == 0)
        return QStringLiteral("Müşteri");
    return m_form.GurupCombo->Text();
}

void CustomerCardEntry::refuse(const QString &message)
{
    ui::MsgBox(message, ui::vbQuestion, kWarning);
    m_form.CariNew.at(kCode)->setFocus();
}

void CustomerCardEntry::save()
{
    shell::Screen &f = m_form;
    f.CariNewCmd.at(1)->setEnabled(false);
    f.BusyState = common::busy::kBulkWork;
    if (f.CariNew.at(kCode)->text().isEmpty()) {
        f.CariNew.at(kCode)->setFocus();
        return;
    }
    if (f.CariNew.at(kTitle)->text().isEmpty()) {
        f.CariNew.at(kTitle)->setFocus();
        return;
    }

    CustomerCard card;
    for (int i = 0; i < int(card.boxes.size()); ++i)
        card.boxes[i] = f.CariNew.at(i)->text();
    card.group = groupOfNewCard();

    try {
        const std::shared_ptr<db::Recordset> listed = f.CariData->Recordset();
        switch (NewCustomerCard::check(*listed, f.CariData->DatabaseName(), card)) {
        case CardRefusal::CodeTaken:
        case CardRefusal::CodeElsewhere:
            refuse(QStringLiteral("Dikkat Bu Cari Kodu Kayıtlı..!"));
            return;
        case CardRefusal::TitleTaken:
            refuse(QStringLiteral("Dikkat Bu Unvan Kayıtlı..!"));
            return;
        case CardRefusal::CardNumberTaken:
            ui::MsgBox(QStringLiteral("Bu Kart Numarası Kullanılmış...?"));
            f.CariNew.at(kCardNumber)->clear();
            f.CariFrm->hide();
            f.BusyState = common::busy::kIdle;
            return;
        case CardRefusal::None:
            break;
        }
        NewCustomerCard::add(*listed, card);
    } catch (const std::exception &error) {
        ui::MsgBox(QStringLiteral("Cari Kart Kaydedilemedi..!\n") + QString::fromUtf8(error.what()), ui::vbCritical,
                   kWarning);
        f.CariNewCmd.at(1)->setEnabled(true);
        f.BusyState = common::busy::kIdle;
        return;
    }

    f.CariNewCmd.at(1)->setEnabled(true);
    try {
        f.CariData->Refresh();
    } catch (const std::exception &) {
        // The card is stored; a list that cannot be read again shows it at the next refresh.
    }
    clearBoxes();
    f.CariFrm->hide();
    f.BusyState = common::busy::kIdle;
}

} // namespace catalogue
