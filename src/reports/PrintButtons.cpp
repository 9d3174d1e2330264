#include "reports/PrintButtons.h"

#include "shell/Form1.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DTPicker.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

namespace reports {

PrintButtons::PrintButtons(shell::Form1 &form)
    : m_form(form)
    , m_reports(form)
{
    for (int i = 1; i < int(m_form.Command5.size()); ++i)
        connect(m_form.Command5.at(i), &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    connect(m_form.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

QString PrintButtons::currentCustomerCode() const
{
    try {
        const auto customers = m_form.CariData->Recordset();
        return customers->value(QStringLiteral("CariKod")).toString();
    } catch (const std::exception &) {
        return {};
    }
}

void PrintButtons::Command5_Click(int index)
{
    shell::Form1 &f = m_form;
    if (f.Command5.at(2)->text() != QStringLiteral("Yazdır"))
        f.BuildStatementTable(currentCustomerCode(), f.DTPicker1->Value());
    if (!f.CariHesCmd->isEnabled()) {
        f.ShowStatement();
        return;
    }
    if (index == 2) {
        f.Command5.at(1)->setEnabled(true);
        f.Command5.at(2)->setText(QStringLiteral("Tümünü Yazdır"));
    }
}

void PrintButtons::Command1_Click()
{
    m_reports.Command1_Click();
}

} // namespace reports
