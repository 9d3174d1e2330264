#include "reports/ReportsButton.h"

#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/print/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/vb/Conversion.h"
#include "shell/Form1.h"
#include "shell/Label.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"
#include "sales/QuickCollection.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

namespace {

void centre(shell::Form1 &form, QWidget *widget)
{
    widget->move((form.width() - widget->width()) / 2, (form.height() - widget->height()) / 2);
}

} // namespace

ReportsButton::ReportsButton(shell::Form1 &form)
    : m_form(form)
{
}

void ReportsButton::Command1_Click()
{
    shell::Form1 &f = m_form;
    const shell::OptionSettings settings;
    const QString printer = settings.text(QStringLiteral("Size"), QStringLiteral("Dökn"), f.ReceiptPrinterName);
    if (!print::SelectPrinter(printer))
        return;
    if (f.FtpVar->isChecked()) {
        f.Command5.at(1)->click();
        return;
    }
    if (f.Command1->text() == QStringLiteral("Tahsilat")) {
        quickCollection();
        return;
    }
    togglePrintPanel();
}

void ReportsButton::quickCollection()
{
    shell::Form1 &f = m_form;
    QVariant balance;
    try {
        const auto customers = f.CariData->Recordset();
        balance = customers->value(QStringLiteral("Bakiye"));
    } catch (const std::exception &) {
        return;
    }
    if (balance.isNull() || balance.toDouble() == 0)
        return;
    f.Text2.at(2)->setText(vb::CStr(balance));
    f.quickCollection().ShowFrame();
}

void ReportsButton::togglePrintPanel()
{
    shell::Form1 &f = m_form;
    f.Frame3->setVisible(!f.Frame3->isVisibleTo(&f));
    centre(f, f.Frame3);
    const bool shown = f.Frame3->isVisibleTo(&f);
    if (shown)
        f.Frame3->raise();
    f.CariGrid->setEnabled(!shown);
    f.Text2.at(2)->setEnabled(!shown);
    f.Text2.at(3)->setEnabled(!shown);
    f.Label3->setEnabled(!shown);
    f.DTPicker1->setValue(io::Clock::today());
    f.Command1->setFocus();
}

} // namespace reports
