#include "sales/EntryLine.h"

#include "catalogue/CustomerCardEntry.h"
#include "catalogue/CustomerList.h"
#include "common/DataRefresh.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/ui/DBGrid.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "sales/EntryHeader.h"
#include "shell/Form1.h"
#include "shell/KeyFilters.h"
#include "shell/Label.h"
#include "shell/TextBox.h"

namespace sales {

namespace {
constexpr int kEnter = 13;
}

EntryLine::EntryLine(shell::Form1 &form)
    : m_form(form)
{
    connect(m_form.Label5, &shell::Label::Change, this, [this] { Label5_Change(); });
    for (int i = 0; i < int(m_form.Text1.size()); ++i) {
        connect(m_form.Text1.at(i), &shell::TextBox::KeyDown, this,
                [this, i](int &keyCode, int) { Text1_KeyDown(i, keyCode); });
        connect(m_form.Text1.at(i), &shell::TextBox::KeyPress, this,
                [this, i](int &keyAscii) { Text1_KeyPress(i, keyAscii); });
    }
}

void EntryLine::Label5_Change()
{
    m_form.entryHeader().Label5_Change();
}

void EntryLine::Text1_KeyDown(int index, int &keyCode)
{
    if (index != 0 || keyCode != kEnter)
        return;
    if (m_form.CariGrid->isVisible())
        m_form.CariGrid->setFocus();
    else
        m_form.StokGrid->setFocus();
}

void EntryLine::Text1_KeyPress(int index, int &keyAscii)
{
    if (index == 0 && keyAscii == kEnter) {
        keyAscii = 0;
        lookUpCustomer();
        return;
    }
    keyAscii = shell::ProperCaseKey(*m_form.Text1.at(index), keyAscii);
}

void EntryLine::lookUpCustomer()
{
    shell::Form1 &f = m_form;
    const QString typed = f.Text1.at(0)->text();
    const std::shared_ptr<db::Recordset> customers = f.CariData->Recordset();
    if (!customers->FindFirst(QStringLiteral("Unvan Like ") + db::quote(db::likeEscape(typed) + QLatin1Char('*')))) {
        f.cardEntry().open(typed);
        return;
    }
    f.HareketData->setRecordSource(catalogue::CustomerList::journalOf(customers->value(0).toString()));
    common::BofEof(*f.HareketData);
}

void EntryLine::ShowOpenSales()
{
    m_form.entryHeader().ShowOpenSales();
}

void EntryLine::Label1_Click(int index)
{
    m_form.entryHeader().Label1_Click(index);
}

void EntryLine::Text2_Click(int)
{
}

} // namespace sales
