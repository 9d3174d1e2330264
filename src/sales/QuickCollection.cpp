/*
 * Runs the quick collection frame. A payment button writes its text into the shared Label3 and the
 * frame title, the printer button holds its own state in its text, and Command7 either posts
 * through CollectionEntry or just closes the frame. The posting's result decides whether printing,
 * the balance update and the closing follow.
 */
#include "sales/QuickCollection.h"

#include "core/base/ResumeNext.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "sales/CollectionEntry.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/WindowServices.h"
#include "shell/areas/CollectionFrameArea.h"
#include "shell/areas/DataControlsArea.h"
#include "shell/areas/HeaderArea.h"
#include "shell/areas/PrintPanelArea.h"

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

// The areas and the collection entry are kept as references, so they must outlive this object.
QuickCollection::QuickCollection(shell::CollectionFrameArea &collectionFrame, shell::HeaderArea &header,
                                 shell::PrintPanelArea &printPanel, shell::DataControlsArea &data,
                                 shell::WindowServices &window, CollectionEntry &collections)
    : m_collectionFrame(collectionFrame), m_header(header), m_printPanel(printPanel), m_data(data), m_window(window),
      m_collections(collections)
{
    for (int i = 0; i < int(m_collectionFrame.Command8.size()); ++i)
        connect(m_collectionFrame.Command8.at(i), &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
    connect(m_collectionFrame.Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    for (int i = 0; i < int(m_collectionFrame.Command7.size()); ++i)
        connect(m_collectionFrame.Command7.at(i), &QPushButton::clicked, this, [this, i] { Command7_Click(i); });
}

void QuickCollection::ShowFrame()
{
    const QWidget &window = m_window.mainWindow();
    QWidget &frame = *m_collectionFrame.TahsilatFrame;
    // Half of the spare space goes on each side: a window 1000 wide and a frame 400 wide give x =
    // 300.
    frame.move((window.width() - frame.width()) / 2, (window.height() - frame.height()) / 2);
    frame.show();
    frame.raise();
}

void QuickCollection::Command8_Click(int index)
{
    // Every button is reset before the pressed one is marked, so no earlier choice stays
    // highlighted.
    for (QPushButton *button : m_collectionFrame.Command8) {
        shell::layout::paint(*button, QPalette::Button, kYellow);
        setBold(*button, false);
    }
    QPushButton &pressed = *m_collectionFrame.Command8.at(index);
    setBold(pressed, true);
    shell::layout::paint(pressed, QPalette::Button, kGreen);
    m_collectionFrame.TahsilatFrame->setTitle(QLatin1Char(' ') + pressed.text() + QStringLiteral(" Tahsilat "));
    m_header.Label3->setCaption(pressed.text());
    m_collectionFrame.Command7.at(1)->setFocus();
}

void QuickCollection::Command9_Click()
{
    // Any text other than kPrinterOn switches to kPrinterOn, so the button's text must stay
    // identical to these constants, here and in the check before printing.
    m_collectionFrame.Command9->setText(m_collectionFrame.Command9->text() == kPrinterOn ? kPrinterOff : kPrinterOn);
    m_collectionFrame.Command7.at(1)->setFocus();
}

void QuickCollection::Command7_Click(int index)
{
    // Any other index skips the posting and goes straight to hiding the frame.
    if (index == 1) {
        // The frame only ever collects: a payment is made from the customer list.
        m_header.Label1.at(5)->setCaption(QStringLiteral(" Tahsilat"));
        if (!m_collections.PostCollection())
            return;
        // The receipt-by-number button is pressed through its handler, whether or not it is enabled now.
        if (m_collectionFrame.Command9->text() == kPrinterOn)
            emit m_printPanel.DokNoYaz->clicked();
        // The collection is already posted here, so a balance that cannot be read must not keep
        // the frame open and invite a second posting.
        core::ResumeNext({[&] {
            m_header.Label5->setCaption(vb::CStr(m_data.CariData->Recordset()->value(QStringLiteral("Bakiye"))));
        }});
    }
    m_collectionFrame.TahsilatFrame->hide();
}

} // namespace sales
