// The design of the main window's product controls: the stock view's panel and switches, the new-product frame
// and the stock receipt.
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

namespace shell {

using namespace layout;

namespace {

const QColor kYellow(255, 255, 0);

// The fixed height keeps boxes with the same top in one even row; the caller gives only place and
// width.
QCheckBox *yellowCheckBox(QWidget *parent, const char *name, const QString &caption, int left, int top, int width)
{
    auto *box = placed(new QCheckBox(caption, parent), name, left, top, width, kGroupRowHeight);
    paint(*box, QPalette::Window, kYellow);
    return box;
}

} // namespace

void Screen::setupStockControls()
{
    // The row sits 324 below the top of the list. Its three places have gaps of 4 between them:
    // 258 + 84 = 342, then 346 + 84 = 430, then 434. A change of one width moves the lefts after
    // it.
    const int groupTop = kListTop + 324;
    CiroChk = yellowCheckBox(this, "CiroChk", QStringLiteral("Ciro"), 258, groupTop, 84);
    StokChk = yellowCheckBox(this, "StokChk", QStringLiteral("Stok"), 346, groupTop, 84);
    Command4 = placed(new QPushButton(QStringLiteral("Fatura"), this), "Command4", 434, groupTop, 86, kGroupRowHeight);
    // Stands where "Fatura" stands: the one shows only while the other is hidden.
    SilinenChk = yellowCheckBox(this, "SilinenChk", QStringLiteral("Silinenler"), 434, groupTop, 86);
    SilinenChk->hide();

    // Over the balance and the buttons of the entry line, which the stock view hides.
    StokFrm = placed(new QFrame(this), "StokFrm", 732, 4, 544, 2 * kHeaderHeight + 4);
    paint(*StokFrm, QPalette::Window, QColor(0, 0, 128));
    // The controls in the panel are its children, so hiding or showing StokFrm takes them along.
    // Both rows end at 538, which leaves the same margin of 6 on the right of the 544 wide panel
    // as on the left.
    GrpCombo = placed(new ComboBox(StokFrm), "GrpCombo", 6, 4, 300, 48);
    StokCek = placed(new QCheckBox(QStringLiteral("Mevcutlar"), StokFrm), "StokCek", 312, 4, 226, 48);
    paint(*StokCek, QPalette::Window, kYellow);
    Stoktxt = placed(new TextBox(StokFrm), "Stoktxt", 6, 56, 532, 48);
    StokFrm->hide();
}

// Builds the frame row by row from a table, then places the total and the buttons below the last
// row, so a new table row pushes them down by itself. The frame's height of 680 is fixed and has
// to be checked by hand.
void Screen::setupProductFrame()
{
    struct BoxDesign
    {
        // The number flag decides only the look: a box 230 wide and right-aligned instead of 460
        // wide and left-aligned.
        QString caption;
        int maxLength;
        bool number;
    };
    // The position in this table is the index in both StokNew and StokNewCaption and the number in
    // the object names. " Stok Kodu" is 0, " 1.Fiyat" is 3 and " Miktar" is 6, so a new order here
    // changes what each index means.
    const BoxDesign boxes[] = {{QStringLiteral(" Stok Kodu"), 20, false}, {QStringLiteral(" Stok Adı"), 30, false},
                               {QStringLiteral(" Barkod"), 50, false},    {QStringLiteral(" 1.Fiyat"), 11, true},
                               {QStringLiteral(" 2.Fiyat"), 11, true},    {QStringLiteral(" 3.Fiyat"), 11, true},
                               {QStringLiteral(" Miktar"), 11, true}};
    constexpr int rowHeight = 56;
    constexpr int boxLeft = 220;
    // The customer card frame's place and size.
    StokGiris = placed(new QGroupBox(QStringLiteral(" Stok Kayıt "), this), "StokGiris", 290, 60, 700, 680);
    // Without this a child widget leaves its background unpainted, and the controls beneath the
    // frame would show through.
    StokGiris->setAutoFillBackground(true);
    int index = 0;
    for (const BoxDesign &design : boxes) {
        const int top = 36 + index * rowHeight;
        // The byte array is a local so that the pointer from constData() stays valid during the
        // call.
        const QByteArray captionName = QStringLiteral("StokNewCaption_%1").arg(index).toLatin1();
        StokNewCaption.push_back(
            placed(new QLabel(design.caption, StokGiris), captionName.constData(), 12, top, 200, 48));
        const QByteArray boxName = QStringLiteral("StokNew_%1").arg(index).toLatin1();
        auto *box = placed(new TextBox(StokGiris), boxName.constData(), boxLeft, top, design.number ? 230 : 460, 48);
        box->setMaxLength(design.maxLength);
        box->setAlignment(design.number ? Qt::AlignRight : Qt::AlignLeft);
        StokNew.push_back(box);
        ++index;
    }
    // After the loop index equals the number of rows, 7, so the total stands at 36 + 7 * 56 = 428
    // and the buttons at 428 + 56 + 8 = 492.
    const int totalTop = 36 + index * rowHeight;
    placed(new QLabel(QStringLiteral(" Tutar"), StokGiris), "StokNewCaption_Tutar", 12, totalTop, 200, 48);
    StokNewTotal = placed(new QLabel(QStringLiteral(" 0"), StokGiris), "StokNewTotal", boxLeft, totalTop, 230, 48);
    const int buttonsTop = totalTop + rowHeight + 8;
    StokNewCmd = {placed(new QPushButton(QStringLiteral("Vazgeç"), StokGiris), "StokNewCmd_0", 12, buttonsTop, 200,
                         kHeaderHeight),
                  placed(new QPushButton(QStringLiteral("Kaydet"), StokGiris), "StokNewCmd_1", 488, buttonsTop, 200,
                         kHeaderHeight)};
    // Lies over the " 1.Fiyat" caption; the captions of the customer card show and hide it.
    Combo1 = placed(new QComboBox(StokGiris), "Combo1", 12, 36 + 3 * rowHeight, 200, 48);
    // Its top, 36 + 3 * 56 = 204, is that of row 3 and is tied to the table's order. It is created
    // after the captions, so it is stacked above them when shown.
    Combo1->hide();
    StokGiris->hide();
}

// Builds the receipt with two local helpers that each create a control and store it under a given
// index. The indexes do not follow the order on the screen: "Barkod" is the second row, yet has
// caption 7 and box 5.
void Screen::setupStockReceipt()
{
    StokAl = placed(new QGroupBox(QStringLiteral(" Stok Miktar Girişi "), this), "StokAl", 340, 120, 600, 520);
    paint(*StokAl, QPalette::Window, QColor(0, 0, 255));
    paint(*StokAl, QPalette::WindowText, QColor(255, 255, 255));
    constexpr int rowHeight = 60;
    constexpr int labelWidth = 170;
    constexpr int boxLeft = 16 + labelWidth + 8;
    // Stores into an existing slot, so Label12 must have its full size before the first call.
    auto caption = [this](int index, const QString &text, int left, int top, int width) {
        const QByteArray name = QStringLiteral("Label12_%1").arg(index).toLatin1();
        auto *label = placed(new Label(StokAl), name.constData(), left, top, width, 48);
        label->setText(text);
        paint(*label, QPalette::WindowText, kYellow);
        Label12.at(index) = label;
    };
    // Takes the row's top from the caller and, like the caption helper, needs Text6 sized
    // beforehand.
    auto box = [this](int index, int left, int top, int width, int maxLength, Qt::Alignment alignment,
                      const QString &text) {
        const QByteArray name = QStringLiteral("Text6_%1").arg(index).toLatin1();
        auto *edit = placed(new TextBox(StokAl), name.constData(), left, top, width, 48);
        edit->setMaxLength(maxLength);
        edit->setAlignment(alignment);
        edit->setText(text);
        paint(*edit, QPalette::Base, QColor(255, 255, 255));
        Text6.at(index) = edit;
    };
    // Captions use the indexes 0 to 7 and boxes 0 to 5; a further control needs a larger size
    // here, because at() does not grow the container.
    Label12.resize(8);
    Text6.resize(6);
    int top = 36;
    caption(0, QStringLiteral("Stok "), 16, top, labelWidth);
    box(0, boxLeft, top, 390, 50, Qt::AlignLeft, QString());
    top += rowHeight;
    caption(7, QStringLiteral("Barkod"), 16, top, labelWidth);
    box(5, boxLeft, top, 390, 50, Qt::AlignLeft, QString());
    top += rowHeight;
    caption(1, QStringLiteral("Alış Fiyatı"), 16, top, labelWidth);
    box(1, boxLeft, top, 180, 11, Qt::AlignRight, QStringLiteral("0"));
    // Shares the row of the purchase price: that box ends at 194 + 180 = 374, this caption starts
    // at 390 and its box at 454.
    caption(6, QStringLiteral("Kdv"), boxLeft + 196, top, 60);
    box(4, boxLeft + 260, top, 60, 2, Qt::AlignHCenter, QStringLiteral("0"));
    top += rowHeight;
    caption(2, QStringLiteral("Satış Fiyatı"), 16, top, labelWidth);
    box(2, boxLeft, top, 180, 11, Qt::AlignRight, QStringLiteral("0"));
    top += rowHeight;
    caption(3, QStringLiteral("Miktar"), 16, top, labelWidth);
    box(3, boxLeft, top, 180, 11, Qt::AlignRight, QStringLiteral("0"));
    top += rowHeight;
    caption(4, QStringLiteral("Toplam"), 16, top, labelWidth);
    // The total is a label in the place of a box, so it cannot be typed into. The lines below give
    // it a border and black on white, and must come after this call, which paints the text yellow.
    caption(5, QStringLiteral("0.00"), boxLeft, top, 180);
    Label12.at(5)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label12.at(5)->setFrameShape(QFrame::Box);
    paint(*Label12.at(5), QPalette::Window, QColor(255, 255, 255));
    paint(*Label12.at(5), QPalette::WindowText, QColor(0, 0, 0));
    // The total's row is at 36 + 5 * 60 = 336, so the buttons go to 408, with 12 more than the
    // usual row step.
    top += rowHeight + 12;
    // Index 0 closes and stands on the right, index 1 saves and stands on the left.
    StokAlCmd = {
        placed(new QPushButton(QStringLiteral("Kapat"), StokAl), "StokAlCmd_0", boxLeft + 190, top, 180, kHeaderHeight),
        placed(new QPushButton(QStringLiteral("Kaydet"), StokAl), "StokAlCmd_1", boxLeft, top, 180, kHeaderHeight)};
    for (QPushButton *button : StokAlCmd)
        paint(*button, QPalette::Button, kYellow);
    // The Tab key follows this order and not the layout: the "Kdv" box comes after the quantity
    // although it stands beside the purchase price, and the save button comes before the close
    // button.
    const QWidget *const order[] = {Text6.at(0), Text6.at(5), Text6.at(1),     Text6.at(2),
                                    Text6.at(3), Text6.at(4), StokAlCmd.at(1), StokAlCmd.at(0)};
    // Links each control to the one before it, starting at 1, so eight controls take seven calls.
    // The casts are needed because setTabOrder takes non-const pointers.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget *>(order[i - 1]), const_cast<QWidget *>(order[i]));
    StokAl->hide();
}

} // namespace shell
