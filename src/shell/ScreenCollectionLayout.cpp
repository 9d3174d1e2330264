// The design of the quick collection frame: payment type, printer toggle and the two closing buttons.
#include "shell/LayoutHelpers.h"
#include "shell/Screen.h"

#include <QGroupBox>
#include <QPushButton>

namespace shell {

using namespace layout;

// Builds the frame's buttons in index order, so the number at the end of an object name is also
// the button's place in Command8 or Command7.
void Screen::setupCollectionFrame()
{
    // Centred on the window whenever it is shown.
    TahsilatFrame = placed(new QGroupBox(QStringLiteral(" Nakit Tahsilat "), this), "TahsilatFrame", 440, 250, 400,
                           250);
    paint(*TahsilatFrame, QPalette::Window, QColor(192, 192, 192));
    static const char *const payNames[] = {"Command8_0", "Command8_1"};
    static const QString payCaptions[] = {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı")};
    for (int i = 0; i < 2; ++i) {
        // The first button starts at 12 and the second at 204, 8 after the first ends; the pair
        // ends at 388, level with the wide button below (12 + 376).
        auto *button = placed(new QPushButton(payCaptions[i], TahsilatFrame), payNames[i], 12 + i * 192, 36, 184, 56);
        QFont font = button->font();
        // Only the first payment type starts bold and green, the second plain and yellow.
        font.setBold(i == 0);
        button->setFont(font);
        paint(*button, QPalette::Button, i == 0 ? QColor(0, 255, 0) : QColor(255, 255, 0));
        Command8.push_back(button);
    }
    Command9 = placed(new QPushButton(QStringLiteral("Yazıcı Var"), TahsilatFrame), "Command9", 12, 104, 376, 56);
    paint(*Command9, QPalette::Button, QColor(0, 255, 255));
    static const char *const closeNames[] = {"Command7_0", "Command7_1"};
    static const QString closeCaptions[] = {QStringLiteral("Vazgeç"), QStringLiteral("Tamam")};
    for (int i = 0; i < 2; ++i)
        Command7.push_back(
            placed(new QPushButton(closeCaptions[i], TahsilatFrame), closeNames[i], 12 + i * 192, 176, 184, 56));
    // Hiding the frame hides its buttons with it, so none needs its own call.
    TahsilatFrame->hide();
}

} // namespace shell
