#include "shell/ScreenState.h"

#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"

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

void setTotalContext(Screen &form, TotalContext context)
{
    const QColor &colour = context == TotalContext::Journal     ? kJournalColour
                           : context == TotalContext::EntryLine ? kEntryLineColour
                                                                : kCustomerListColour;
    layout::paint(*form.Label5, QPalette::Window, colour);
}

bool inJournalContext(const Screen &form)
{
    return form.Label5->palette().color(QPalette::Window).rgb() == kJournalColour.rgb();
}

QString lineKind(const Screen &form)
{
    return form.Label4->Caption();
}

void setLineKind(Screen &form, const QString &kind)
{
    form.Label4->setCaption(kind);
}

QString searchMode(const Screen &form)
{
    return form.Label1.at(kSearchModeLabel)->Caption();
}

void setSearchMode(Screen &form, const QString &mode)
{
    form.Label1.at(kSearchModeLabel)->setCaption(mode);
}

bool groupsOfCustomers(const Screen &form)
{
    return form.ComboCmd->text() == kCustomerGroups;
}

void setGroupsOfCustomers(Screen &form, bool customers)
{
    form.ComboCmd->setText(customers ? kCustomerGroups : kProductGroups);
}

bool correctionOffered(const Screen &form)
{
    return form.Command3->text() == kCorrection;
}

void offerCorrection(Screen &form)
{
    form.Command3->setText(kCorrection);
}

} // namespace shell
