/*
 * Forwards the balance label's change signal and the window's entry-line calls to EntryHeader and
 * AmountBoxes, passing indexes on unchecked. It keeps bare references to both objects, so they
 * must outlive it.
 */
#include "sales/EntryLine.h"

#include "sales/AmountBoxes.h"
#include "sales/EntryHeader.h"
#include "shell/Label.h"
#include "shell/areas/HeaderArea.h"

namespace sales {

EntryLine::EntryLine(shell::HeaderArea &header, EntryHeader &entryHeader, AmountBoxes &amounts)
    : m_entryHeader(entryHeader), m_amounts(amounts)
{
    connect(header.Label5, &shell::Label::Change, this, [this] { Label5_Change(); });
}

void EntryLine::Label5_Change()
{
    m_entryHeader.Label5_Change();
}

void EntryLine::ShowOpenSales()
{
    m_entryHeader.ShowOpenSales();
}

void EntryLine::Label1_Click(int index)
{
    m_entryHeader.Label1_Click(index);
}

void EntryLine::Text2_Click(int index)
{
    m_amounts.Text2_Click(index);
}

} // namespace sales
