// The design of the main window: every control, where it stands on the 1280 x 800 touch screen, and the columns
// of the grids. Kept apart from the window's behaviour so that each screen that adds controls adds them here.
#include "shell/Form1.h"

#include "platform/db/DataControl.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"

#include <QAction>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QPalette>

namespace shell {

namespace {

// The layout is written in plain pixels for this size: the right-hand column of controls ends at
// 1276 and the lower row at 792, so a new control has to fit inside these bounds by hand.
constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 800;
constexpr int kHeaderHeight = 52; // a finger-sized row of captions and the group combo

// One grid column as makeGrid takes it: the field it shows, its heading and its number format. An
// empty format leaves the column's own format untouched, as for text columns.
struct ColumnDesign
{
    const char *field;
    QString caption;
    QString format;
};

// Gives a fresh widget its object name and its rectangle, in pixels relative to its parent, and
// hands the same pointer back with its own type, so creation, placing and assignment to the member
// fit in one statement without a cast.
template <typename Widget>
Widget *placed(Widget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Builds a grid bound to the given data control, with one column per entry of the list, in list
// order. The position is left to the caller, which must set the geometry itself. The source
// pointer is passed on as it stands at the call, so the data control members have to be set before
// setupControls runs.
ui::DBGrid *makeGrid(QWidget *parent, const char *name, db::DataControl *source,
                     std::initializer_list<ColumnDesign> columns)
{
    auto *grid = new ui::DBGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    QFont font = grid->font();
    font.setPointSize(13);
    grid->setFont(font);
    grid->setDataSource(source);
    QStringList fields;
    for (const ColumnDesign &column : columns)
        fields << QString::fromLatin1(column.field);
    // The fields go in first because the loop below reaches the columns by position: index 0 must
    // already stand for the first entry when its caption is set.
    grid->setColumnFields(fields);
    int index = 0;
    for (const ColumnDesign &column : columns) {
        grid->Columns(index).setCaption(column.caption);
        if (!column.format.isEmpty())
            grid->Columns(index).setNumberFormat(column.format);
        ++index;
    }
    return grid;
}

const QString kStandard = QStringLiteral("Standard");
const QString kGeneralNumber = QStringLiteral("General Number");
const QString kGeneralDate = QStringLiteral("General Date");

} // namespace

// Builds the whole window once. It must not run a second time, since setupHeader appends to Label1
// and the other steps would create their controls again over the old ones.
void Form1::setupControls()
{
    resize(kDesignWidth, kDesignHeight);
    // Set before the controls are made, so the fonts that the labels and grids copy and then
    // adjust start from the window's font.
    QFont windowFont = font();
    windowFont.setPointSize(14);
    setFont(windowFont);
    setupHeader();
    setupLists();
    setupPanels();
    setupMenus();
}

// Lays out the eight captions and the group combo in one row. The names and captions arrays run in
// parallel, and a label's place in Label1 equals the number at the end of its name.
void Form1::setupHeader()
{
    static const char *const names[] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3",
                                        "Label1_4", "Label1_5", "Label1_6", "Label1_7"};
    static const QString captions[] = {QStringLiteral(" Satış"),    QStringLiteral(" Ürün"),
                                       QStringLiteral("1.Fiyat"),   QStringLiteral("Birim"),
                                       QStringLiteral("Tutar"),     QStringLiteral(" Tahsilat"),
                                       QStringLiteral(" İskonto"),  QStringLiteral("Bakiye")};
    constexpr int width = 114;
    for (int i = 0; i < 8; ++i) {
        // Each label starts 118 pixels after the one before, 114 for its width and 4 for the gap.
        // The last, at i = 7, starts at 830 and ends at 944, which leaves 12 pixels before the
        // combo at 956.
        auto *label = placed(new Label(this), names[i], 4 + i * (width + 4), 4, width, kHeaderHeight);
        label->setText(captions[i]);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(15);
        label->setFont(font);
        // Without this the palette's window colour would not be painted behind the text, and the
        // yellow set below would not show.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        // The entry line's captions are yellow; the balance caption keeps the window's colour.
        if (i < 7)
            palette.setColor(QPalette::Window, QColor(255, 255, 0));
        label->setPalette(palette);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Label1.push_back(label);
    }
    GrpCombo = placed(new ComboBox(this), "GrpCombo", 956, 4, 320, kHeaderHeight);
}

// Places the three working grids below the header: two side by side, and the movements grid under
// the left one.
void Form1::setupLists()
{
    // 8 + 52 = 60, the first free row under the header. The upper grids end at 60 + 432 = 492, and
    // the lower row starts at 60 + 440 = 500. setupPanels repeats the sum, so both must change
    // together.
    const int top = 8 + kHeaderHeight;
    CariGrid = makeGrid(this, "CariGrid", CariData,
                        {{"Unvan", QStringLiteral("Ünvan"), {}},
                         {"Tahsilat", QStringLiteral("Tahsilat"), kStandard},
                         {"Bakiye", QStringLiteral("Bakiye"), kStandard},
                         {"Hesap", QStringLiteral("Hesap"), {}},
                         {"KalanB", QStringLiteral("Kalan"), kStandard}});
    CariGrid->setGeometry(4, top, 760, 432);

    StokGrid = makeGrid(this, "StokGrid", StokData,
                        {{"StokKod", QStringLiteral("Stok Kodu"), {}},
                         {"StokAdi", QStringLiteral("Stok Adı"), {}},
                         {"gFiyat", QStringLiteral("Maliyet"), kStandard},
                         {"Fiyat", QStringLiteral("1.Fiyat"), kStandard},
                         {"Fiyat2", QStringLiteral("2.Fiyat"), kStandard},
                         {"Fiyat3", QStringLiteral("3.Fiyat"), kStandard},
                         {"KalanB", QStringLiteral("Kalan"), kStandard},
                         {"Yeri", QStringLiteral("Yeri"), {}}});
    StokGrid->setGeometry(772, top, 504, 432);

    HareketGrid = makeGrid(this, "HareketGrid", HareketData,
                           {{"Tarih", QStringLiteral("Tarih"), kGeneralDate},
                            {"StokAd", QStringLiteral("            Stok Adı"), {}},
                            {"Durum", QStringLiteral("Olay"), {}},
                            {"Birim", QStringLiteral("Birim"), {}},
                            {"Miktar", QStringLiteral("Miktar"), kStandard},
                            {"Fiyat", QStringLiteral("Fiyat"), kStandard},
                            {"Tutar", QStringLiteral("Tutar"), kStandard},
                            {"Tahsilat", QStringLiteral("Tahsilat"), kStandard},
                            {"Aciklama", QStringLiteral("Açıklama"), {}}});
    HareketGrid->setGeometry(4, top + 440, 760, 292);
}

// Adds the panel at the lower right and two full-width frames that cover the lists when shown. The
// frames are created after the grids, so as later siblings they lie on top of them.
void Form1::setupPanels()
{
    const int top = 8 + kHeaderHeight;

    // Fills the place beside HareketGrid: same top and height, and the same left edge and width as
    // StokGrid above it.
    Frame3 = placed(new QFrame(this), "Frame3", 772, top + 440, 504, 292);
    Frame3->setFrameShape(QFrame::StyledPanel);
    DTPicker1 = placed(new ui::DTPicker(Frame3), "DTPicker1", 12, 12, 240, kHeaderHeight);

    // The height of 732 spans both rows of lists, 432 + 8 + 292, so nothing under the header stays
    // visible beside the frame.
    CariFrame = placed(new QGroupBox(QStringLiteral(" Cari Hesap Dökümü "), this), "CariFrame", 4, top, 1272, 732);
    CariDBGrid = makeGrid(CariFrame, "CariDBGrid", DataTmp,
                          {{"Tarih", QStringLiteral("Tarih"), {}},
                           {"Aciklama", QStringLiteral("Açıklama"), {}},
                           {"Borc", QStringLiteral("Borç"), kStandard},
                           {"Alacak", QStringLiteral("Alacak"), kStandard},
                           {"Bakiye", QStringLiteral("Bakiye"), kStandard},
                           {"Hesap", QStringLiteral("Durum"), {}}});
    CariDBGrid->setGeometry(8, 36, 1256, 688);
    CariFrame->hide();

    FatFrame = placed(new QGroupBox(QStringLiteral(" Fatura "), this), "FatFrame", 4, top, 1272, 732);
    // Bound to the same HareketData as HareketGrid, so the two grids are two views of one source,
    // with different columns and formats.
    FatGrid = makeGrid(FatFrame, "FatGrid", HareketData,
                       {{"StokAd", QStringLiteral("            Stok Adı"), {}},
                        {"Fiyat", QStringLiteral("Fiyat"), kStandard},
                        {"Miktar", QStringLiteral("Miktar"), kGeneralNumber},
                        {"Tutar", QStringLiteral("Tutar"), kStandard},
                        {"Sec", QStringLiteral("Seç"), {}},
                        {"Eksik", QStringLiteral("Ft.Mavcut"), kGeneralNumber}});
    FatGrid->setGeometry(8, 300, 1256, 424);
    FatFrame->hide();
}

// Creates the popup and its checkable items. The menu owns the actions, and the members OnLine and
// FtpVar only point at them, so they are valid as long as PopBrk is.
void Form1::setupMenus()
{
    PopBrk = new QMenu(this);
    PopBrk->setObjectName(QStringLiteral("PopBrk"));
    auto addItem = [this](const char *name, const QString &caption) {
        QAction *item = PopBrk->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        return item;
    };
    // The connection items are offered only on request (Ctrl held while the popup opens), so they start hidden.
    OnLine = addItem("OnLine", QStringLiteral("Network Çalışma"));
    OnLine->setVisible(false);
    FtpVar = addItem("FtpVar", QStringLiteral("Ftp Çalışma"));
    FtpVar->setVisible(false);
}

} // namespace shell
