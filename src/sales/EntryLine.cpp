#include "sales/EntryLine.h"

#include "sales/AmountBoxes.h"
#include "sales/EntryHeader.h"
#include "shell/Screen.h"
#include "shell/Label.h"

namespace sales {

EntryLine::EntryLine(shell::Screen &form, EntryHeader &header, AmountBoxes &amounts)
    : m_header(header), m_amounts(amounts)
{
    connect(form.Label5, &shell::Label::Change, this, [this] { Label5_Change(); });
}

void EntryLine::Label5_Change()
{
    m_header.Label5_Change();
}

void EntryLine::ShowOpenSales()
{
    m_header.ShowOpenSales();
}

void EntryLine::Label1_Click(int index)
{
    m_header.Label1_Click(index);
}

void EntryLine::Text2_Click(int index)
{
    m_amounts.Text2_Click(index);
}

} // namespace sales
