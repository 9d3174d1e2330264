// The design of the main window: every control, where it stands on the 1280 x 800 touch screen, and the columns
// of the grids. Kept apart from the window's behaviour so that each screen that adds controls adds them here.
#include "core/base/JournalKinds.h"
#include "platform/db/controls/DataControl.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Twips.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "shell/LayoutHelpers.h"
#include "shell/Screen.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace shell {

using namespace layout;

namespace {

// One grid column as its design lists it. An empty format leaves the column's number format
// untouched, which the text columns use. The place in the list becomes the column's index, so code
// that reaches a column by number depends on the order.
struct ColumnDesign
{
    const char *field;
    QString caption;
    QString format;
};

// Builds a grid in two passes: the field names go in first as one list, which sets up the columns,
// and only then can each be reached by index for its caption and format. The parent owns the grid;
// the caller still has to give it a geometry.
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

// Named formats of Visual Basic. There "Standard" shows 1234.5 with thousands grouping and two
// decimals, while "General Number" shows it without grouping and with no added decimals.
const QString kStandard = QStringLiteral("Standard");
const QString kGeneralNumber = QStringLiteral("General Number");
const QString kGeneralDate = QStringLiteral("General Date");

} // namespace

// The window's font is set first, so controls made afterwards start from it. The order of the
// calls matters where one step uses another's controls: setupPrintPanel fills Frame3 and
// setupInvoiceFrame fills FatFrame and StkFrame, all made in setupPanels, and setupEntryFrame
// copies the geometry of the first Text1 box from setupEntryLine.
void Screen::setupControls()
{
    resize(kDesignWidth, kDesignHeight);
    QFont windowFont = font();
    windowFont.setPointSize(14);
    setFont(windowFont);
    // Keeps the design font as plain values; bindPriceColumn later measures its caption with them.
    WindowFont = {windowFont.family(), windowFont.pointSizeF(), windowFont.bold()};
    setupHeader();
    setupEntryLine();
    setupLists();
    setupPanels();
    setupFrames();
    setupPrintPanel();
    setupCustomerFrame();
    setupStockControls();
    setupProductFrame();
    setupStockReceipt();
    setupSerialFrame();
    setupEntryFrame();
    setupCollectionFrame();
    setupInvoiceFrame();
    setupMenus();
    setupOptionMenus();

    // Given its interval but not started here; once running it fires about five times a second.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
}

// Label i starts at 4 + i * 104, so the row runs from 4 to 732 and its last label ends at 832, 4
// short of Label5. The index in Label1 matches the number in the object name.
void Screen::setupHeader()
{
    static const char *const names[] = {"Label1_0", "Label1_1", "Label1_2", "Label1_3",
                                        "Label1_4", "Label1_5", "Label1_6", "Label1_7"};
    static const QString captions[] = {QStringLiteral(" Satış"),   QStringLiteral(" Ürün"), QStringLiteral("1.Fiyat"),
                                       QStringLiteral("Birim"),    QStringLiteral("Tutar"), QStringLiteral(" Tahsilat"),
                                       QStringLiteral(" İskonto"), QStringLiteral("Bakiye")};
    constexpr int width = 100;
    for (int i = 0; i < 8; ++i) {
        auto *label = placed(new Label(this), names[i], 4 + i * (width + 4), 4, width, kHeaderHeight);
        label->setText(captions[i]);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(15);
        label->setFont(font);
        // Without this the widget would not fill its background, and the yellow set in the palette
        // below would not be sure to show.
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        // The entry line's captions are yellow; the balance caption keeps the window's colour.
        if (i < 7)
            palette.setColor(QPalette::Window, QColor(255, 255, 0));
        label->setPalette(palette);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Label1.push_back(label);
    }
    // The balance or total beside its caption.
    Label5 = placed(new Label(this), "Label5", 836, 4, 120, kHeaderHeight);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Lays one row from left to right with a gap of 4 between neighbours: Text1 ends at 448 and Text2
// starts at 452, its last box ends at 786 and Label4 starts at 790. The last button ends at 1122 +
// 154 = 1276, 4 short of the window's edge, so widening one control means moving those to its
// right.
void Screen::setupEntryLine()
{
    auto box = [this](const char *name, int left, int width) {
        return placed(new TextBox(this), name, left, kEntryTop, width, kHeaderHeight);
    };
    // The first box lends its place to the customer frame: setupEntryFrame lays Frame2 exactly
    // over it.
    Text1 = {box("Text1_0", 4, 220), box("Text1_1", 228, 220)};
    Text2 = {box("Text2_0", 452, 96), box("Text2_1", 552, 80), box("Text2_2", 636, 96), box("Text2_3", 736, 50)};
    // The narrow fourth box takes two characters at most.
    Text2.at(3)->setMaxLength(2);
    for (TextBox *amount : Text2)
        amount->setAlignment(Qt::AlignRight);

    Label4 = placed(new Label(this), "Label4", 790, kEntryTop, 70, kHeaderHeight);
    // The line starts out as a sale.
    Label4->setText(core::kinds::kSale);
    Label2 = placed(new Label(this), "Label2", 864, kEntryTop, 100, kHeaderHeight);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Command2 = placed(new QPushButton(QStringLiteral("Tamam"), this), "Command2", 968, kEntryTop, 150, kHeaderHeight);
    Command3 = placed(new QPushButton(QStringLiteral("Çıkış"), this), "Command3", 1122, kEntryTop, 154, kHeaderHeight);
    // Enabled by the first activation; until then the list handlers know the screen is not ready.
    Command3->setEnabled(false);

    // The keyboard window writes into this box; it is never shown.
    Text5 = placed(new TextBox(this), "Text5", 0, 0, 0, 0);
    Text5->hide();
    // The keypad writes into this box; it is never shown.
    Text3 = placed(new TextBox(this), "Text3", 0, 0, 0, 0);
    Text3->hide();
    Label6 = placed(new Label(this), "Label6", 0, 0, 0, 0);
    Label6->hide();
}

// Splits the window below the entry line into two columns, 4 to 764 and 772 to 1276. On the left
// the customer grid takes 320, a gap of 4 follows, then the group row; on the right the product
// grid takes 368. The lower pair starts at top + 372 and is kDesignHeight - top - 376 high, so it
// ends 4 above the window's bottom whatever top is.
void Screen::setupLists()
{
    const int top = kListTop;
    CariGrid = makeGrid(this, "CariGrid", CariData,
                        {{"Unvan", QStringLiteral("Ünvan"), {}},
                         {"Tahsilat", QStringLiteral("Tahsilat"), kStandard},
                         {"Bakiye", QStringLiteral("Bakiye"), kStandard},
                         {"Hesap", QStringLiteral("Hesap"), {}},
                         {"KalanB", QStringLiteral("Kalan"), kStandard}});
    CariGrid->setGeometry(4, top, 760, 320);

    const int groupTop = top + 324;
    GurupCombo = placed(new ComboBox(this), "GurupCombo", 4, groupTop, 250, kGroupRowHeight);
    // Stands at index 0 before the groups are loaded, so the combo is not empty in the meantime.
    GurupCombo->addItem(QStringLiteral("Tüm Guruplar"));
    Command1 = placed(new QPushButton(QStringLiteral("Yazdır"), this), "Command1", 524, groupTop, 116, kGroupRowHeight);
    ComboCmd = placed(new QPushButton(QStringLiteral("Cari"), this), "ComboCmd", 644, groupTop, 120, kGroupRowHeight);
    // The group filter acts on the combo only once the first activation has filled and set it.
    ComboCmd->setEnabled(false);

    // Counted from 0, "Fiyat" is column 3, the one bindPriceColumn switches between the first and
    // second price. A column inserted before it would make that function rebind a different one.
    StokGrid = makeGrid(this, "StokGrid", StokData,
                        {{"StokKod", QStringLiteral("Stok Kodu"), {}},
                         {"StokAdi", QStringLiteral("Stok Adı"), {}},
                         {"gFiyat", QStringLiteral("Maliyet"), kStandard},
                         {"Fiyat", QStringLiteral("1.Fiyat"), kStandard},
                         {"Fiyat2", QStringLiteral("2.Fiyat"), kStandard},
                         {"Fiyat3", QStringLiteral("3.Fiyat"), kStandard},
                         {"KalanB", QStringLiteral("Kalan"), kStandard},
                         {"Yeri", QStringLiteral("Yeri"), {}}});
    StokGrid->setGeometry(772, top, 504, 368);

    // The invoice grid in setupPanels takes the same data control, so moving the record or
    // changing the record source through one view affects the other.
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
    HareketGrid->setGeometry(4, top + 372, 760, kDesignHeight - top - 376);

    List1 = placed(new QListWidget(this), "List1", 772, top + 372, 504, kDesignHeight - top - 376);
}

// Builds the panels that lie over the lists. Each is hidden once it is filled, and hiding the
// panel also keeps its child controls off the screen. Positions inside a panel count from the
// panel's own corner, not the window's.
void Screen::setupPanels()
{
    const int top = 8 + kHeaderHeight;

    // The print panel is shown on request, in the middle of the window.
    Frame3 = placed(new QFrame(this), "Frame3", 388, 254, 504, 292);
    Frame3->setFrameShape(QFrame::StyledPanel);
    Frame3->setAutoFillBackground(true);
    DTPicker1 = placed(new ui::DTPicker(Frame3), "DTPicker1", 12, 12, 240, kHeaderHeight);
    Frame3->hide();

    CiroFrm = placed(new QFrame(this), "CiroFrm", 772, top, 504, 364);
    CiroFrm->setFrameShape(QFrame::StyledPanel);
    CiroFrm->setAutoFillBackground(true);
    // clang-format off
    const QString ciroTitles[11] = {QStringLiteral("Satışlar"), QStringLiteral("K.Kartı"), {}, {}, {},
                                    QStringLiteral("Çek"), {}, QStringLiteral("Senet"), {}, QStringLiteral("İade"), {}};
    // clang-format on
    // Titles on the left, each total on the right of its title; Label10 is the cash title.
    const int ciroRows[11] = {0, 2, 0, 1, 2, 3, 3, 4, 4, 5, 5};
    // An empty title marks a total, which starts as "0" on the right. Index 1 is a title in row 2,
    // at left 12 and top 92; index 4 is its total, at left 200 and the same top. Titles and totals
    // share one array, so an index alone does not tell which of the two a label is.
    for (int i = 0; i < 11; ++i) {
        const bool value = ciroTitles[i].isEmpty();
        // The temporary byte array lives until the whole statement ends, so the pointer stays
        // valid while placed() runs.
        auto *label = placed(new Label(CiroFrm), QStringLiteral("Label9_%1").arg(i).toLatin1().constData(),
                             value ? 200 : 12, 12 + ciroRows[i] * 40, 180, kHeaderHeight);
        label->setCaption(value ? QStringLiteral("0") : ciroTitles[i]);
        Label9.push_back(label);
    }
    // Its top of 52 is row 1 (12 + 1 * 40), beside the total with index 3, whose title is missing
    // from the table.
    Label10 = placed(new Label(CiroFrm), "Label10", 12, 52, 180, kHeaderHeight);
    Label10->setCaption(QStringLiteral("Nakit"));
    // The range of whole days, then the Z report and the print button with its choice (PopSip).
    DTPicker2 = {placed(new ui::DTPicker(CiroFrm), "DTPicker2_0", 12, 252, 232, kHeaderHeight),
                 placed(new ui::DTPicker(CiroFrm), "DTPicker2_1", 260, 252, 232, kHeaderHeight)};
    ZRaporu = placed(new QPushButton(QStringLiteral("Z-Raporu Yaz"), CiroFrm), "ZRaporu", 12, 308, 232, kHeaderHeight);
    CiroYazCmd = placed(new QPushButton(QStringLiteral("CiroYazdır"), CiroFrm), "CiroYazCmd", 260, 308, 232,
                        kHeaderHeight);
    CiroFrm->hide();

    CariFrame = placed(new QGroupBox(QStringLiteral(" Cari Hesap Dökümü "), this), "CariFrame", 4, top, 1272, 732);
    CariDBGrid = makeGrid(CariFrame, "CariDBGrid", DataTmp,
                          {{"Tarih", QStringLiteral("Tarih"), {}},
                           {"Aciklama", QStringLiteral("Açıklama"), {}},
                           {"Borc", QStringLiteral("Borç"), kStandard},
                           {"Alacak", QStringLiteral("Alacak"), kStandard},
                           {"Bakiye", QStringLiteral("Bakiye"), kStandard},
                           {"Hesap", QStringLiteral("Durum"), {}}});
    // Leaves 8 free on both sides of the 1272 wide frame; the print button below ends at the same
    // 1264.
    CariDBGrid->setGeometry(8, 36, 1256, 628);
    CariCmd = {placed(new QPushButton(QStringLiteral("Kapat"), CariFrame), "CariCmd_0", 8, 672, 200, kHeaderHeight),
               placed(new QPushButton(QStringLiteral("Yazdır"), CariFrame), "CariCmd_1", 1064, 672, 200,
                      kHeaderHeight)};
    CariFrame->hide();

    FatFrame = placed(new QGroupBox(QStringLiteral(" Fatura "), this), "FatFrame", 4, top, 1272, 732);
    FatGrid = makeGrid(FatFrame, "FatGrid", HareketData,
                       {{"StokAd", QStringLiteral("            Stok Adı"), {}},
                        {"Fiyat", QStringLiteral("Fiyat"), kStandard},
                        {"Miktar", QStringLiteral("Miktar"), kGeneralNumber},
                        {"Tutar", QStringLiteral("Tutar"), kStandard},
                        {"Sec", QStringLiteral("Seç"), {}},
                        {"Eksik", QStringLiteral("Ft.Mavcut"), kGeneralNumber}});
    // Starts at 300 to leave room for the header boxes setupInvoiceFrame adds: the lowest have
    // their label at 232 and their box from 252 to 292.
    FatGrid->setGeometry(8, 300, 1256, 424);
    FatDTPicker = placed(new ui::DTPicker(FatFrame), "FatDTPicker", 8, 36, 240, kHeaderHeight);
    // Both logo boxes start with the logo that comes with the program; "Firma Logo" lets the user pick another.
    const QPixmap shippedLogo(io::programFolder() + QStringLiteral("/Logo.jpg"));
    for (const char *name : {"Picture2_0", "Picture2_1"}) {
        // The array is empty only on the first pass, so the first picture stands at 1016 and the
        // second at 1140, 4 after the first ends. This relies on the push_back at the end of the
        // loop.
        auto *picture = placed(new QLabel(FatFrame), name, Picture2.empty() ? 1016 : 1140, 36, 120, 120);
        picture->setScaledContents(true);
        // A logo file that is missing or cannot be read gives a null pixmap, and the box then
        // simply has no picture.
        if (!shippedLogo.isNull())
            picture->setPixmap(shippedLogo);
        picture->hide();
        Picture2.push_back(picture);
    }
    // A child of the invoice frame, so it can be seen only while that frame is shown, even after
    // its own show().
    StkFrame = placed(new QFrame(FatFrame), "StkFrame", 180, 71, 800, 220);
    StkFrame->setFrameShape(QFrame::StyledPanel);
    // This size fills the frame only for now: setupInvoiceFrame narrows the list to 590 x 170 to
    // make room for its boxes.
    List2 = placed(new QListWidget(StkFrame), "List2", 4, 4, 792, 212);
    StkFrame->hide();
    Check1 = placed(new QCheckBox(QStringLiteral("Stoklar"), FatFrame), "Check1", 260, 36, 160, kHeaderHeight);
    FatFrame->hide();

    Vadefrm = placed(new QFrame(this), "Vadefrm", 340, 200, 600, 400);
    Vadefrm->setFrameShape(QFrame::StyledPanel);
    Vadefrm->setAutoFillBackground(true);
    Label15 = placed(new Label(Vadefrm), "Label15", 250, 150, 100, 100);
    QFont dayFont = Label15->font();
    dayFont.setPointSize(48);
    dayFont.setBold(true);
    Label15->setFont(dayFont);
    // The widest expected text goes in after the font and before adjustSize, which replaces the
    // 100 x 100 given above with the size of three digits at 48 points. Shorter numbers then fit
    // without resizing.
    Label15->setText(QStringLiteral("999"));
    Label15->adjustSize();
    Vadefrm->hide();
}

// Builds the notice frames and the backup frame. Frame5 is the one not hidden here, and raise()
// lifts it above the siblings that exist by now; widgets added to the window later start above it.
void Screen::setupFrames()
{
    Frame5 = placed(new QFrame(this), "Frame5", 290, 340, 700, 120);
    Frame5->setFrameShape(QFrame::Box);
    Frame5->setAutoFillBackground(true);
    Label16 = placed(new Label(Frame5), "Label16", 10, 10, 680, 100);
    Label16->setText(QStringLiteral("Bilgiler Düzenleniyor, Lütfen Bekleyiniz....."));
    Label16->setAlignment(Qt::AlignCenter);
    Frame5->raise();

    // The object name has the Turkish letters that the member's name lacks, so a lookup by name
    // must use that spelling.
    BaglantiFrm = placed(new QGroupBox(QStringLiteral(" Bağlantı Yok "), this), "BağlantıFrm", 340, 250, 600, 300);
    BaglantiFrm->setAutoFillBackground(true);
    Label14 = placed(new Label(BaglantiFrm), "Label14", 16, 40, 568, 244);
    Label14->setText(QStringLiteral("Merkez ile bağlantı yok..!\n\nMekeze yaklaşıp\n\nBağlantı bekleyiniz."));
    Label14->setAlignment(Qt::AlignCenter);
    BaglantiFrm->hide();

    // The backup frame, shown by the settings item "Yedekle"; designed in twips.
    using ui::twips;
    // At 96 dots per inch 15 twips make a pixel, which puts the left edge at 7770 / 15 = 518 and
    // makes the frame 225 wide.
    Frame1 = placed(new QGroupBox(QStringLiteral(" Yedekle "), this), "Frame1", twips(7770), twips(150), twips(3375),
                    twips(1860));
    Frame1->setAutoFillBackground(true);
    Drive1 = placed(new QComboBox(Frame1), "Drive1", twips(120), twips(420), twips(3105), twips(480));
    // Element 0 closes and stands on the right, element 1 starts the backup and stands on the
    // left, so index order is not the order on screen.
    Command10 = {placed(new QPushButton(QStringLiteral("Kapat"), Frame1), "Command10_0", twips(1770), twips(1050),
                        twips(1455), twips(720)),
                 placed(new QPushButton(QStringLiteral("Yedekle"), Frame1), "Command10_1", twips(150), twips(1050),
                        twips(1455), twips(720))};
    Frame1->hide();
}

// Places buttons by column and row on Frame3: column 1, row 2 gives left 260 and top 192, and ends
// at 492, 12 short of the frame's edge. Command5 has a null at index 0 so that its buttons keep
// the numbers 1 and 2; a loop over the array must skip that entry.
void Screen::setupPrintPanel()
{
    auto button = [this](const char *name, const QString &caption, int column, int row) {
        return placed(new QPushButton(caption, Frame3), name, 12 + column * 248, 72 + row * 60, 232, kHeaderHeight);
    };
    DokNoYaz = button("DökNoYaz", QStringLiteral("Fiş Numarasına Göre Yaz"), 0, 0);
    TahsilatCmd = button("TahsilatCmd", QStringLiteral("Tahsilat Makbuzu"), 1, 0);
    CariHesCmd = button("CariHesCmd", QStringLiteral("Cari Hesap"), 0, 1);
    VzgCmd = button("VzgCmd", QStringLiteral("Kapat"), 1, 1);
    // The trailing blank of "Günlük Yazdır " is part of the caption the print routine tells the buttons apart by.
    Command5 = {nullptr, button("Command5_1", QStringLiteral("Günlük Yazdır "), 0, 2),
                button("Command5_2", QStringLiteral("Tümünü Yazdır"), 1, 2)};
}

// Builds the customer card from one table. A row's position becomes the index of its caption in
// Label7 and of its box in CariNew, so reordering the table changes which box an index means.
void Screen::setupCustomerFrame()
{
    struct BoxDesign
    {
        QString caption;
        int maxLength;
        // A half box is 230 wide instead of 460; in the first row the free half holds the check
        // box.
        bool half;
    };
    const BoxDesign boxes[] = {{QStringLiteral(" Cari Kodu"), 20, true}, {QStringLiteral(" Ünvan"), 50, false},
                               {QStringLiteral(" Adres"), 50, false},    {QStringLiteral(" Şehir"), 50, false},
                               {QStringLiteral(" E-Mail"), 50, false},   {QStringLiteral(" Vergi Dairesi"), 50, false},
                               {QStringLiteral(" Vergi No"), 50, false}, {QStringLiteral(" Telefon"), 11, true},
                               {QStringLiteral(" GSM"), 11, true},       {QStringLiteral(" Kart No"), 16, true}};
    constexpr int rowHeight = 56;
    constexpr int boxLeft = 220;
    constexpr int boxWidth = 460;
    CariFrm = placed(new QGroupBox(QStringLiteral(" Müşteri Kayıt "), this), "CariFrm", 290, 60, 700, 680);
    CariFrm->setAutoFillBackground(true);
    int index = 0;
    for (const BoxDesign &design : boxes) {
        // Rows are 56 apart and the boxes 48 high: the first row starts at 36, the last at 36 + 9
        // * 56 = 540 and ends at 588.
        const int top = 36 + index * rowHeight;
        // Held in a variable so that the characters outlive the pointer passed to placed().
        const QByteArray labelName = QStringLiteral("Label7_%1").arg(index).toLatin1();
        auto *caption = placed(new QLabel(design.caption, CariFrm), labelName.constData(), 12, top, 200, 48);
        Label7.push_back(caption);
        const QByteArray boxName = QStringLiteral("CariNew_%1").arg(index).toLatin1();
        auto *box = placed(new TextBox(CariFrm), boxName.constData(), boxLeft, top,
                           design.half ? boxWidth / 2 : boxWidth, 48);
        box->setMaxLength(design.maxLength);
        CariNew.push_back(box);
        ++index;
    }
    // Starts at 220 + 230 + 16 = 466 and is 214 wide, ending at 680 like the full boxes. The top
    // of 36 is that of the first row.
    CariChk = placed(new QCheckBox(QStringLiteral("Toptancı"), CariFrm), "CariChk", boxLeft + boxWidth / 2 + 16, 36,
                     boxWidth / 2 - 16, 48);
    // The whole box takes the tap, not only its text.
    CariChk->adjustSize();
    CariChk->setMinimumHeight(48);
    // The 10 is the number of rows in the table above, giving 604 here; another row needs it
    // raised, or the buttons would cover the last box.
    const int buttonsTop = 36 + 10 * rowHeight + 8;
    CariNewCmd = {placed(new QPushButton(QStringLiteral("Vazgeç"), CariFrm), "CariNewCmd_0", 12, buttonsTop, 200,
                         kHeaderHeight),
                  placed(new QPushButton(QStringLiteral("Kaydet"), CariFrm), "CariNewCmd_1", 488, buttonsTop, 200,
                         kHeaderHeight)};
    // Saving stays off until a handler enables it, so a freshly opened card cannot be stored by a
    // stray tap.
    CariNewCmd.at(1)->setEnabled(false);
    CariFrm->hide();
}

namespace {

// The parent owns the menu. The title matters only where the menu is hung into another one, as
// Logo is.
QMenu *makeMenu(QWidget *parent, const char *name, const QString &title = {})
{
    auto *menu = new QMenu(title, parent);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Items are switches unless the caller passes false, which is done for those that start an action.
// The menu owns the item.
QAction *addItem(QMenu *menu, const QString &name, const QString &caption, bool checkable = true)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(checkable);
    return item;
}

} // namespace

void Screen::setupMenus()
{
    FatPop = makeMenu(this, "FatPop");
    const QString flags[] = {QStringLiteral("Tarih"),       QStringLiteral("Saat"),   QStringLiteral("Birim"),
                             QStringLiteral("Bakiye"),      QStringLiteral("Kdv"),    QStringLiteral("Kalem Kdv"),
                             QStringLiteral("Yanlız"),      QStringLiteral("Toplam"), QStringLiteral("Ara Toplam"),
                             QStringLiteral("Genel Toplam")};
    // The size is read before the item is added, so the names run from MnPop_0 to MnPop_9 and
    // match the indexes.
    for (const QString &caption : flags)
        MnPop.push_back(addItem(FatPop, QStringLiteral("MnPop_%1").arg(MnPop.size()), caption));
    // Must stay at index 10: PrinterChoice connects to that position and keeps the invoice
    // printer's name in this caption, so the text here shows only until one is set. A flag added
    // above would shift it.
    MnPop.push_back(addItem(FatPop, QStringLiteral("MnPop_10"), QStringLiteral("Yazıcı Yok"), false));
    MnPop.push_back(addItem(FatPop, QStringLiteral("MnPop_11"), QStringLiteral("Fatura Satır Sayısı"), false));
    MnPop.push_back(addItem(FatPop, QStringLiteral("MnPop_12"), QStringLiteral("Yazı Fontu"), false));
    MnPop.push_back(addItem(FatPop, QStringLiteral("MnPop_13"), QStringLiteral("Kdv Hariç"), false));

    PopMenu = makeMenu(this, "PopMenu");
    CarSil = addItem(PopMenu, QStringLiteral("CarSil"), QStringLiteral("Cari Kartı Sil"), false);

    PopSip = makeMenu(this, "PopSip");
    // The two items are not in an exclusive group, so checking one does not by itself clear the
    // other.
    CiroYaz = {addItem(PopSip, QStringLiteral("CiroYaz_0"), QStringLiteral("Ciro Yazdır")),
               addItem(PopSip, QStringLiteral("CiroYaz_1"), QStringLiteral("Sipariş Yazdır"))};
}

// The order of the calls is the order in the popup. None of the switches is checked here, so each
// starts off until other code sets it.
void Screen::setupOptionMenus()
{
    PopBrk = makeMenu(this, "PopBrk");
    BarkodOku = addItem(PopBrk, QStringLiteral("BarkodOku"), QStringLiteral("Barkod Oku"));
    PopBrk->addSeparator();
    SecimTamam = addItem(PopBrk, QStringLiteral("SecimTamam"), QStringLiteral("Seçim Tamam"));
    PopBrk->addSeparator();
    // The backup (its handler belongs to the shut-down) and the screen-font dialog.
    Yedek = addItem(PopBrk, QStringLiteral("Yedek"), QStringLiteral("Yedekle"), false);
    FontDialog = addItem(PopBrk, QStringLiteral("FontDialog"), QStringLiteral("Font Dialog"), false);
    PopBrk->addSeparator();
    // The connection items are offered only on request (Ctrl held while the popup opens), so they start hidden.
    OnLine = addItem(PopBrk, QStringLiteral("OnLine"), QStringLiteral("Network Çalışma"));
    OnLine->setVisible(false);
    FtpVar = addItem(PopBrk, QStringLiteral("FtpVar"), QStringLiteral("Ftp Çalışma"));
    FtpVar->setVisible(false);
    AySil = addItem(PopBrk, QStringLiteral("AySil"), QStringLiteral("30 Gün Öncesini Sil"));
    Stoklu = addItem(PopBrk, QStringLiteral("Stoklu"), QStringLiteral("Stoklu Satış"));
    FiyatSabit = addItem(PopBrk, QStringLiteral("FiyatSabit"), QStringLiteral("Fiyat Sabit"));
    // bindPriceColumn reads this check mark: the second price is shown only while it is set and
    // the group is "Fatura".
    Fiyat2 = addItem(PopBrk, QStringLiteral("Fiyat2"), QStringLiteral("Gurup 2.Fiyat"));
    A5 = addItem(PopBrk, QStringLiteral("A5"), QStringLiteral("A5 Size"));
    Efatura80cm = addItem(PopBrk, QStringLiteral("Efatura80cm"), QStringLiteral("E-Fatura 80 mm"));
    Logo = makeMenu(this, "Logo", QStringLiteral("Logo"));
    // Adding the submenu fixes its place between the items before and after but does not pass on
    // ownership, which stays with the window.
    PopBrk->addMenu(Logo);
    Logom = {addItem(Logo, QStringLiteral("Logom_0"), QStringLiteral("Fatura Logo")),
             addItem(Logo, QStringLiteral("Logom_1"), QStringLiteral("Firma Logo"))};
    Silme = addItem(PopBrk, QStringLiteral("Silme"), QStringLiteral("Silme Açık"));
    AraVer = addItem(PopBrk, QStringLiteral("AraVer"), QStringLiteral("Stok İsmi Ayrı Satır"));

    // A popup of its own with a single command, separate from the settings popup built above.
    Popyuzde = makeMenu(this, "Popyuzde");
    Yuzde = addItem(Popyuzde, QStringLiteral("Yuzde"), QStringLiteral("Min.Satış Yüzdesi"), false);
}

} // namespace shell
