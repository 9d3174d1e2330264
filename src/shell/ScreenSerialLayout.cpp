// The design of the serial-number frame: a purchase line's serial numbers are read into it one by one.
#include "shell/LayoutHelpers.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace shell {

using namespace layout;

void Screen::setupSerialFrame()
{
    // Over the product list, which the frame stands in front of while it is open.
    Frame4 = placed(new QGroupBox(QStringLiteral(" Seri Numarası Girişi "), this), "Frame4", 772, kListTop, 504, 368);
    paint(*Frame4, QPalette::Window, QColor(192, 192, 192));
    Text4 = placed(new TextBox(Frame4), "Text4", 8, 36, 488, kGroupRowHeight);
    static const char *const names[] = {"Command6_0", "Command6_1", "Command6_2"};
    static const QString captions[] = {QStringLiteral("Çıkış"), QStringLiteral("Ekle"), QStringLiteral("Sil")};
    for (int i = 0; i < 3; ++i)
        Command6.push_back(
            placed(new QPushButton(captions[i], Frame4), names[i], 8 + i * 164, 84, 160, kGroupRowHeight));
    // "Ekle" waits for a number in the box.
    Command6.at(1)->setEnabled(false);
    // The list of the line's serial numbers lives in the frame.
    List1->setParent(Frame4);
    List1->setGeometry(8, 132, 488, 228);
    List1->show();
    Frame4->hide();
}

} // namespace shell
