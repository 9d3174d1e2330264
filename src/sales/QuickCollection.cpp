#include "sales/QuickCollection.h"

#include "core/base/ResumeNext.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Conversion.h"
#include "sales/CollectionEntry.h"
#include "shell/Screen.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"

#include <QGroupBox>
#include <QPushButton>

namespace sales {

namespace {

const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QString kPrinterOn = QStringLiteral("Yazıcı Var");
const QString kPrinterOff = QStringLiteral("Yazıcı Yok");

void setBold(QWidget &widget, bool bold)
{
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

} // namespace

QuickCollection::QuickCollection(shell::Screen &form, CollectionEntry &collections)
    : m_form(form), m_collections(collections)
{
    shell::Screen &f = m_form;
    for (int i = 0; i < int(f.Command8.size()); ++i)
        connect(f.Command8.at(i), &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
    connect(f.Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    for (int i = 0; i < int(f.Command7.size()); ++i)
        connect(f.Command7.at(i), &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
}

void QuickCollection::ShowFrame()
{
    shell::Screen &f = m_form;
    QWidget &frame = *f.TahsilatFrame;
    frame.move((f.width() - frame.width()) / 2, (f.height() - frame.height()) / 2);
    frame.show();
    frame.raise();
}

void QuickCollection::Command8_Click(int index)
{
    shell::Screen &f = m_form;
    for (QPushButton *button : f.Command8) {
        shell::layout::paint(*button, QPalette::Button, kYellow);
        setBold(*button, false);
    }
    QPushButton &pressed = *f.Command8.at(index);
    setBold(pressed, true);
    shell::layout::paint(pressed, QPalette::Button, kGreen);
    f.TahsilatFrame->setTitle(QLatin1Char(' ') + pressed.text() + QStringLiteral(" Tahsilat "));
    f.Label3->setCaption(pressed.text());
    f.Command7.at(1)->setFocus();
}

void QuickCollection::Command9_Click()
{
    shell::Screen &f = m_form;
    f.Command9->setText(f.Command9->text() == kPrinterOn ? kPrinterOff : kPrinterOn);
    f.Command7.at(1)->setFocus();
}

void QuickCollection::Command7_Click(int index)
{
    shell::Screen &f = m_form;
    if (index == 1) {
        // The frame only ever collects: a payment is made from the customer list.
        f.Label1.at(5)->setCaption(QStringLiteral(" Tahsilat"));
        if (!m_collections.PostCollection())
            return;
        // The receipt-by-number button is pressed through its handler, whether or not it is enabled now.
        if (f.Command9->text() == kPrinterOn)
            emit f.DokNoYaz->clicked();
        common::ResumeNext({[&] {
            f.Label5->setCaption(vb::CStr(f.CariData->Recordset()->value(QStringLiteral("Bakiye"))));
        }});
    }
    f.TahsilatFrame->hide();
}

} // namespace sales
