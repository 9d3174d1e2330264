// The design of the sales entry line's customer frame and the labels around it: the frame that shows the chosen
// customer's name, the payment type beside the total and the hidden label scans arrive through.
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QFrame>

namespace shell {

using namespace layout;

void Screen::setupEntryFrame()
{
    // The frame takes the customer box's place while a sale is entered: the boxes beside it serve the customer
    // list too (a collection, a tap on a product) and stay on the window.
    const QRect customerBox = Text1.at(0)->geometry();
    Frame2 = placed(new QFrame(this), "Frame2", customerBox.left(), customerBox.top(), customerBox.width(),
                    customerBox.height());
    Frame2->setAutoFillBackground(true);
    Label8 = placed(new Label(Frame2), "Label8", 0, 0, customerBox.width(), customerBox.height());
    // The name is cut to fit by the window's own text width, so it is shown in the window's font.
    Label8->setFont(font());
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Frame2->hide();

    Label3 = placed(new Label(this), "Label3", 960, 4, 150, kHeaderHeight);
    Label3->setText(QStringLiteral("Nakit"));
    QFont paymentFont = Label3->font();
    paymentFont.setBold(true);
    Label3->setFont(paymentFont);
    Label3->setAlignment(Qt::AlignCenter);
    paint(*Label3, QPalette::Window, QColor(255, 255, 0));
    // The stock view's panel, shown over the header's right end, covers it.
    Label3->stackUnder(StokFrm);

    Label11 = placed(new Label(this), "Label11", 0, 0, 0, 0);
    Label11->hide();
}

} // namespace shell
