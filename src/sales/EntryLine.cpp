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
#include "sales/AmountBoxes.h"
#include "shell/Form1.h"
#include "shell/KeyFilters.h"
#include "shell/Label.h"
#include "shell/TextBox.h"

namespace sales {

EntryLine::EntryLine(shell::Form1 &form)
    : m_form(form)
{
    connect(m_form.Label5, &shell::Label::Change, this, [this] { Label5_Change(); });
}

void EntryLine::Label5_Change()
{
    const QString caption = m_form.Label5->Caption();
    if (!vb::IsNumeric(caption))
        return;
    m_form.Label5->setCaption(vb::Format(vb::CDbl(caption), QStringLiteral("Standard")));
}

void EntryLine::ShowOpenSales()
{
}

void EntryLine::Label1_Click(int)
{
}

void EntryLine::Text2_Click(int index)
{
    m_form.amountBoxes().Text2_Click(index);
}

} // namespace sales
