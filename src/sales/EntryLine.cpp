#include "sales/EntryLine.h"

#include "sales/AmountBoxes.h"
#include "sales/EntryHeader.h"
#include "shell/Form1.h"
#include "shell/Label.h"

namespace sales {

EntryLine::EntryLine(shell::Form1 &form)
    : m_form(form)
{
    connect(m_form.Label5, &shell::Label::Change, this, [this] { Label5_Change(); });
}

void EntryLine::Label5_Change()
{
    m_form.entryHeader().Label5_Change();
}

void EntryLine::ShowOpenSales()
{
    m_form.entryHeader().ShowOpenSales();
}

void EntryLine::Label1_Click(int index)
{
    m_form.entryHeader().Label1_Click(index);
}

void EntryLine::Text2_Click(int index)
{
    m_form.amountBoxes().Text2_Click(index);
}

} // namespace sales
