/*
 * Maps each piece of screen state to a fixed colour or caption and back again. A setter writes one
 * of the constants below to a control, and the matching getter compares against the same constant
 * or returns the caption as it stands. No copy is held elsewhere, so other code that recolours or
 * recaptions these controls changes the state as well.
 */
#include "shell/ScreenState.h"

#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/areas/CustomerListArea.h"
#include "shell/areas/EntryLineArea.h"
#include "shell/areas/HeaderArea.h"

#include <QColor>
#include <QPalette>
#include <QPushButton>

namespace shell {

namespace {

const QColor kCustomerListColour(255, 255, 255);
const QColor kEntryLineColour(0, 255, 0);
const QColor kJournalColour(255, 0, 0);

const QString kCustomerGroups = QStringLiteral("Cari");
const QString kProductGroups = QStringLiteral("Stok");

const QString kCorrection = QStringLiteral("Düzeltme");

constexpr std::size_t kSearchModeLabel = 1;

} // namespace

void setTotalContext(HeaderArea &form, TotalContext context)
{
    // A context that is neither Journal nor EntryLine falls through to white.
    const QColor &colour = context == TotalContext::Journal     ? kJournalColour
                           : context == TotalContext::EntryLine ? kEntryLineColour
                                                                : kCustomerListColour;
    layout::paint(*form.Label5, QPalette::Window, colour);
}

bool inJournalContext(const HeaderArea &form)
{
    // rgb() compares only red, green and blue, so alpha plays no part; white and green both give
    // false.
    return form.Label5->palette().color(QPalette::Window).rgb() == kJournalColour.rgb();
}

QString lineKind(const EntryLineArea &form)
{
    return form.Label4->Caption();
}

void setLineKind(EntryLineArea &form, const QString &kind)
{
    form.Label4->setCaption(kind);
}

QString searchMode(const HeaderArea &form)
{
    return form.Label1.at(kSearchModeLabel)->Caption();
}

void setSearchMode(HeaderArea &form, const QString &mode)
{
    form.Label1.at(kSearchModeLabel)->setCaption(mode);
}

bool groupsOfCustomers(const CustomerListArea &form)
{
    // Any text other than "Cari", even an empty one, counts as product groups.
    return form.ComboCmd->text() == kCustomerGroups;
}

void setGroupsOfCustomers(CustomerListArea &form, bool customers)
{
    form.ComboCmd->setText(customers ? kCustomerGroups : kProductGroups);
}

bool correctionOffered(const EntryLineArea &form)
{
    return form.Command3->text() == kCorrection;
}

void offerCorrection(EntryLineArea &form)
{
    form.Command3->setText(kCorrection);
}

} // namespace shell
