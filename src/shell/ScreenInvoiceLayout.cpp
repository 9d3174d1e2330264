// The design of the invoice screen's own boxes and buttons; the frame, its grid, date picker and product frame are
// placed with the other frames.
#include "shell/LayoutHelpers.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace shell {

using namespace layout;

void Screen::setupInvoiceFrame()
{
    struct Box
    {
        QWidget *parent;
        const char *caption;
        int left, top, width;
    };
    // Header boxes in two columns above the grid; 6-8 on the product frame, beside the in-stock list.
    const Box boxes[10] = {
        {FatFrame, " Fatura No", 430, 36, 220},      {FatFrame, " Ünvan", 8, 104, 600},
        {FatFrame, " Adres", 8, 168, 600},           {FatFrame, " Şehir", 8, 232, 600},
        {FatFrame, " Vergi Dairesi", 620, 104, 380}, {FatFrame, " TC.-Vergi No", 620, 168, 380},
        {StkFrame, " Tutar", 600, 140, 196},         {StkFrame, " Miktar", 600, 72, 196},
        {StkFrame, " Fiyat", 600, 4, 196},           {FatFrame, " E-Mail Adresi", 620, 232, 380},
    };
    for (int i = 0; i < 10; ++i) {
        const Box &b = boxes[i];
        const QByteArray label = "FatLabel_" + QByteArray::number(i);
        const QByteArray box = "Fat_" + QByteArray::number(i);
        FatLabel.push_back(
            placed(new QLabel(QString::fromUtf8(b.caption), b.parent), label.constData(), b.left, b.top, b.width, 20));
        Fat.push_back(placed(new TextBox(b.parent), box.constData(), b.left, b.top + 20, b.width, 40));
    }
    // The in-stock list leaves room for the calculator on the product frame's right.
    List2->setGeometry(4, 4, 590, 170);
    FatDuzChk = placed(new QCheckBox(QStringLiteral("Düz Fatura"), FatFrame), "FatDüzChk", 660, 36, 160, kHeaderHeight);
    NakitCmd = placed(new QPushButton(QStringLiteral("Cari Hesap"), FatFrame), "NakitCmd", 830, 36, 170, kHeaderHeight);
    FatCmd = {placed(new QPushButton(QStringLiteral("Kapat"), FatFrame), "FatCmd_0", 1016, 168, 248, 56),
              placed(new QPushButton(QStringLiteral("Yazdır"), FatFrame), "FatCmd_1", 1016, 236, 248, 56)};
    StkCmd = placed(new QPushButton(QStringLiteral("Tamam"), StkFrame), "StkCmd", 4, 180, 170, 36);
}

} // namespace shell
