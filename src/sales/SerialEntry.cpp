#include "sales/SerialEntry.h"

#include "common/BusyStates.h"
#include "common/KeyCodes.h"
#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "platform/vb/Conversion.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>

namespace sales {

namespace {

using common::keys::kEnter;
const QString kWarning = QStringLiteral("Dikkat");

// Whether a query's rows hold `serial` exactly, letter case included, in one of the first `fields` fields: the
// lookup itself goes through the index, which folds letter case.
bool holdsExactly(db::Recordset &rows, const QString &serial, int fields)
{
    for (; !rows.Eof(); rows.MoveNext()) {
        for (int i = 0; i < fields; ++i) {
            if (rows.value(i).toString() == serial)
                return true;
        }
    }
    return false;
}

} // namespace

SerialEntry::SerialEntry(shell::Screen &form)
    : m_form(form)
{
    shell::Screen &f = m_form;
    for (int i = 0; i < int(f.Command6.size()); ++i)
        connect(f.Command6.at(i), &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    connect(f.Text4, &QLineEdit::textChanged, this, [this] { Text4_Change(); });
    connect(f.Text4, &shell::TextBox::KeyPress, this, [this](int &keyAscii) { Text4_KeyPress(keyAscii); });
}

void SerialEntry::open()
{
    shell::Screen &f = m_form;
    f.Text4->clear();
    f.List1->clear();
    f.Frame4->show();
    f.Frame4->raise();
    f.Text4->setFocus();
}

void SerialEntry::AddSerialNumber()
{
    shell::Screen &f = m_form;
    const QString serial = f.Text4->text().trimmed();
    if (!serial.isEmpty()) {
        if (onFile(serial)) {
            ui::MsgBox(QStringLiteral("Bu Seri Numarası\n\nDaha önce okutulmuş"), ui::vbCritical, kWarning);
            f.Text4->clear();
            return;
        }
        bool barcode = false;
        {
            f.BusyState = common::busy::kProductListMoving;
            const auto idle = qScopeGuard([&f] { f.BusyState = common::busy::kIdle; });
            barcode = isProductBarcode(serial);
        }
        if (barcode) {
            ui::MsgBox(QStringLiteral("Bu Seri Numarası Değil\n\nStok Barkodu"), ui::vbCritical, kWarning);
            f.Text4->clear();
            return;
        }
        if (f.List1->findItems(serial, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            f.List1->addItem(serial);
        f.Text4->clear();
        f.Text4->setFocus();
    }
    checkComplete();
}

bool SerialEntry::onFile(const QString &serial) const
{
    db::Database serials(m_form.SeriNoData->DatabaseName());
    const std::unique_ptr<db::Recordset> rows = serials.OpenRecordset(
        QStringLiteral("Select barcode, BarCode1 From SeriNo Where barcode=? Or BarCode1=?"), {serial, serial});
    return holdsExactly(*rows, serial, 2);
}

bool SerialEntry::isProductBarcode(const QString &serial) const
{
    db::Database products(m_form.StokData->DatabaseName());
    const std::unique_ptr<db::Recordset> rows =
        products.OpenRecordset(QStringLiteral("Select Barkod From StokKartlar Where Barkod=?"), {serial});
    return holdsExactly(*rows, serial, 1);
}

void SerialEntry::checkComplete()
{
    shell::Screen &f = m_form;
    // A quantity that is no number never completes the list, not even an empty one.
    const QString quantity = f.Text2.at(1)->text();
    if (!vb::IsNumeric(quantity) || vb::CDbl(quantity) != double(f.List1->count()))
        return;
    ui::MsgBox(QStringLiteral("Seri Numarası Girişi Tamamlandı."), ui::vbOKOnly, QStringLiteral("Giriş Tamam"));
    f.Frame4->hide();
    f.Command2->setFocus();
}

void SerialEntry::Command6_Click(int index)
{
    shell::Screen &f = m_form;
    switch (index) {
    case 0:
        f.Frame4->hide();
        break;
    case 1:
        AddSerialNumber();
        break;
    case 2: {
        const QList<QListWidgetItem *> chosen = f.List1->selectedItems();
        if (!chosen.isEmpty())
            delete f.List1->takeItem(f.List1->row(chosen.first()));
        break;
    }
    default:
        break;
    }
}

void SerialEntry::Text4_Change()
{
    m_form.Command6.at(1)->setEnabled(!m_form.Text4->text().trimmed().isEmpty());
}

void SerialEntry::Text4_KeyPress(int &keyAscii)
{
    if (keyAscii != kEnter)
        return;
    keyAscii = 0;
    AddSerialNumber();
}

} // namespace sales
