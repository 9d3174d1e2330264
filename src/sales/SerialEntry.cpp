/*
 * Collects the serial numbers of an entry line in List1. The add button and the Enter key both
 * lead to AddSerialNumber, which checks the number against the serial file, then the product
 * barcodes, then the list itself, and finally compares the list's length with the quantity box.
 * The file checks open their own recordsets on the controls' databases, so the rows the controls
 * stand on do not move.
 */
#include "sales/SerialEntry.h"

#include "common/BusyStates.h"
#include "common/KeyCodes.h"
#include "core/base/AmountHelpers.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/MessageService.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/SerialFrameArea.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>
#include <optional>

namespace sales {

namespace {

using common::keys::kEnter;
const QString kWarning = QStringLiteral("Dikkat");

// Whether a query's rows hold `serial` exactly, letter case included, in one of the first `fields` fields: the
// lookup itself goes through the index, which folds letter case.
bool holdsExactly(db::Recordset &rows, const QString &serial, int fields)
{
    // Reads from the current row to the end, so the recordset is used up unless a match stops it.
    // With AB1 sought, a row holding ab1 is passed over.
    for (; !rows.Eof(); rows.MoveNext()) {
        for (int i = 0; i < fields; ++i) {
            if (rows.value(i).toString() == serial)
                return true;
        }
    }
    return false;
}

} // namespace

SerialEntry::SerialEntry(shell::SerialFrameArea &serialFrame, shell::EntryLineArea &entry, shell::SharedState &state,
                         shell::DataControlsArea &data)
    : m_serialFrame(serialFrame), m_entry(entry), m_state(state), m_data(data)
{
    for (int i = 0; i < int(m_serialFrame.Command6.size()); ++i)
        connect(m_serialFrame.Command6.at(i), &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    connect(m_serialFrame.Text4, &QLineEdit::textChanged, this, [this] { Text4_Change(); });
    connect(m_serialFrame.Text4, &shell::TextBox::KeyPress, this, [this](int &keyAscii) { Text4_KeyPress(keyAscii); });
}

// Emptying the list discards numbers collected earlier, so this belongs at the start of a line,
// not at a return to one half entered.
void SerialEntry::open()
{
    m_serialFrame.Text4->clear();
    m_serialFrame.List1->clear();
    m_serialFrame.Frame4->show();
    m_serialFrame.Frame4->raise();
    m_serialFrame.Text4->setFocus();
}

// A refusal returns before checkComplete. A blank box or a number already listed still reaches it,
// so Enter in an empty box can close the frame once the count fits, for example after the quantity
// was changed.
void SerialEntry::AddSerialNumber()
{
    const QString serial = m_serialFrame.Text4->text().trimmed();
    if (!serial.isEmpty()) {
        if (onFile(serial)) {
            ui::MsgBox(QStringLiteral("Bu Seri Numarası\n\nDaha önce okutulmuş"), ui::vbCritical, kWarning);
            m_serialFrame.Text4->clear();
            return;
        }
        bool barcode = false;
        {
            // The guard ends with the inner block, also when the lookup throws, so BusyState is
            // idle again before a message box waits for the user. It sets idle rather than the
            // value found on entry.
            m_state.BusyState = common::busy::kProductListMoving;
            const auto idle = qScopeGuard([this] { m_state.BusyState = common::busy::kIdle; });
            barcode = isProductBarcode(serial);
        }
        if (barcode) {
            ui::MsgBox(QStringLiteral("Bu Seri Numarası Değil\n\nStok Barkodu"), ui::vbCritical, kWarning);
            m_serialFrame.Text4->clear();
            return;
        }
        if (m_serialFrame.List1->findItems(serial, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            m_serialFrame.List1->addItem(serial);
        m_serialFrame.Text4->clear();
        m_serialFrame.Text4->setFocus();
    }
    checkComplete();
}

bool SerialEntry::onFile(const QString &serial) const
{
    db::Database serials(m_data.SeriNoData->DatabaseName());
    // The serial is bound twice, once for each field, and the 2 passed below matches the two
    // selected fields.
    const std::unique_ptr<db::Recordset> rows = serials.OpenRecordset(
        QStringLiteral("Select barcode, BarCode1 From SeriNo Where barcode=? Or BarCode1=?"), {serial, serial});
    return holdsExactly(*rows, serial, 2);
}

bool SerialEntry::isProductBarcode(const QString &serial) const
{
    db::Database products(m_data.StokData->DatabaseName());
    const std::unique_ptr<db::Recordset> rows = products.OpenRecordset(
        QStringLiteral("Select Barkod From StokKartlar Where Barkod=?"), {serial});
    return holdsExactly(*rows, serial, 1);
}

// The count must equal the quantity: with 3 in the box the third number completes the list, while
// 2.5 matches no count and a list of 4 stays open until one is removed.
void SerialEntry::checkComplete()
{
    // A quantity that is no number never completes the list, not even an empty one.
    const std::optional<double> quantity = core::AmountOf(m_entry.Text2.at(1)->text());
    if (!quantity || *quantity != double(m_serialFrame.List1->count()))
        return;
    ui::MsgBox(QStringLiteral("Seri Numarası Girişi Tamamlandı."), ui::vbOKOnly, QStringLiteral("Giriş Tamam"));
    m_serialFrame.Frame4->hide();
    m_entry.Command2->setFocus();
}

void SerialEntry::Command6_Click(int index)
{
    switch (index) {
    case 0:
        m_serialFrame.Frame4->hide();
        break;
    case 1:
        AddSerialNumber();
        break;
    case 2: {
        const QList<QListWidgetItem *> chosen = m_serialFrame.List1->selectedItems();
        // takeItem hands the item over to the caller, so it must be deleted here. Removing a
        // number does not run checkComplete; the next add or Enter does.
        if (!chosen.isEmpty())
            delete m_serialFrame.List1->takeItem(m_serialFrame.List1->row(chosen.first()));
        break;
    }
    default:
        break;
    }
}

void SerialEntry::Text4_Change()
{
    m_serialFrame.Command6.at(1)->setEnabled(!m_serialFrame.Text4->text().trimmed().isEmpty());
}

void SerialEntry::Text4_KeyPress(int &keyAscii)
{
    if (keyAscii != kEnter)
        return;
    // The key is passed by reference; zeroing it marks Enter as used up here, before
    // AddSerialNumber may show a message or move the focus.
    keyAscii = 0;
    AddSerialNumber();
}

} // namespace sales
