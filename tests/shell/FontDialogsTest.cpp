#include "platform/ui/FontDialogs.h"

#include "ActivatedFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScriptedFontDialogs.h"
#include "shell/ComboBox.h"
#include "shell/FontDialogs.h"
#include "shell/GridFonts.h"
#include "shell/Label.h"
#include "shell/NumberFormats.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPushButton>

using window::Form1;

namespace {

const QString kNarrow = QStringLiteral("Liberation Sans Narrow");

std::vector<ui::DBGrid *> gridsOf(const Form1 &window)
{
    return {window.CariGrid, window.StokGrid, window.HareketGrid, window.FatGrid, window.CariDBGrid};
}

// A double click where the window shows its own background (no control under the pointer).
void doubleClickBackground(Form1 &window)
{
    for (int y = window.height() - 2; y > 0; y -= 4) {
        for (int x = 1; x < window.width(); x += 4) {
            if (window.childAt(x, y))
                continue;
            QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(x, y), window.mapToGlobal(QPointF(x, y)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &click);
            return;
        }
    }
    ADD_FAILURE() << "the window shows no background";
}

} // namespace

class FontDialogsTest : public ActivatedFixture
{
protected:
    ui::ScriptedFontDialogs dialogs{[](const QString &failure) { ADD_FAILURE() << failure.toStdString(); }};
};

// The screen font reaches every grid, body and headings, the journal grid four points less but never below one
// point; the window font is only a value: no box or label changes.
TEST_F(FontDialogsTest, ScreenFontGoesToTheGridsAndTheJournalFourPointsLess)
{
    saveSetting("EkrFont", "FontName", "DejaVu Sans");
    saveSetting("EkrFont", "FontSize", "10");
    Form1 &window = start();
    const QFont entryBox = window.Text1.at(0)->font();
    const QFont caption = window.Label1.at(0)->font();

    struct Case
    {
        double chosen;
        double journal;
        const char *storedSize;
    };
    for (const Case &c : {Case{12, 8, "12"}, Case{3, 1, "3"}, Case{10.5, 6.5, "10,5"}}) {
        SCOPED_TRACE(c.chosen);
        dialogs.choose("DejaVu Serif", c.chosen);
        window.FontDialog->trigger();
        for (ui::DBGrid *grid : gridsOf(window)) {
            SCOPED_TRACE(grid->objectName().toStdString());
            const double size = grid == window.HareketGrid ? c.journal : c.chosen;
            EXPECT_EQ(grid->font().family(), QStringLiteral("DejaVu Serif"));
            EXPECT_EQ(grid->font().pointSizeF(), size);
            EXPECT_EQ(grid->HeadFont().family(), QStringLiteral("DejaVu Serif"));
            EXPECT_EQ(grid->HeadFont().pointSizeF(), size);
        }
        EXPECT_EQ(window.WindowFont, (ui::FontSpec{"DejaVu Serif", c.chosen, false}));
        EXPECT_EQ(setting(kExe, "EkrFont", "FontName"), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(setting(kExe, "EkrFont", "FontSize"), QString::fromLatin1(c.storedSize));
        EXPECT_EQ(window.Text1.at(0)->font(), entryBox);
        EXPECT_EQ(window.Label1.at(0)->font(), caption);
    }
    // Each dialog starts on the screen font stored before it, listing the printer's fonts.
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown().at(0).preset, (ui::FontSpec{"DejaVu Sans", 10, false}));
    EXPECT_EQ(dialogs.shown().at(1).preset, (ui::FontSpec{"DejaVu Serif", 12, false}));
    EXPECT_EQ(dialogs.shown().at(0).flags, ui::cdlCFPrinterFonts);
}

// After the entry-font dialog the amount boxes and totals keep the narrow face; every other box, label, button
// and check box shows the chosen face, not bold; only the entry line and the two main lists take its size.
TEST_F(FontDialogsTest, EntryFontReachesTheControlsWhileTheAmountsStayNarrow)
{
    Form1 &window = start();
    shell::program().LayoutFixed = true;
    QFont bold = window.Label1.at(3)->font();
    bold.setBold(true);
    window.Label1.at(3)->setFont(bold);
    const double captionSize = window.Label1.at(3)->font().pointSizeF();
    const double journalSize = window.HareketGrid->font().pointSizeF();
    const ui::FontSpec before = window.WindowFont;

    dialogs.choose("DejaVu Serif", 11);
    doubleClickBackground(window);

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).preset, before);
    EXPECT_EQ(dialogs.shown().at(0).flags, ui::cdlCFBoth);
    EXPECT_EQ(setting(kExe, "Font", "FontName"), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(setting(kExe, "Font", "FontSize"), QStringLiteral("11"));
    EXPECT_EQ(window.WindowFont, (ui::FontSpec{"DejaVu Serif", 11, false}));

    for (QWidget *narrow : std::initializer_list<QWidget *>{window.Text2.at(0), window.Text2.at(1), window.Text2.at(2),
                                                            window.Text2.at(3), window.Label2, window.Label5}) {
        SCOPED_TRACE(narrow->objectName().toStdString());
        EXPECT_EQ(narrow->font().family(), kNarrow);
        EXPECT_EQ(QFontInfo(narrow->font()).family(), kNarrow);
    }
    for (QWidget *chosen : std::initializer_list<QWidget *>{window.Text1.at(0), window.Stoktxt, window.CariNew.at(1),
                                                            window.Label1.at(3), window.Label4, window.Command2,
                                                            window.CiroChk, window.GurupCombo, window.FatGrid}) {
        SCOPED_TRACE(chosen->objectName().toStdString());
        EXPECT_EQ(chosen->font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_FALSE(chosen->font().bold());
    }
    EXPECT_EQ(window.Text1.at(1)->font().pointSizeF(), 11.0);
    EXPECT_EQ(window.CariGrid->font().pointSizeF(), 11.0);
    EXPECT_EQ(window.StokGrid->HeadFont().pointSizeF(), 11.0);
    EXPECT_EQ(window.Label1.at(3)->font().pointSizeF(), captionSize);
    EXPECT_EQ(window.HareketGrid->font().pointSizeF(), journalSize);
}

// While the layout may still be changed the background's double click opens nothing; a cancelled dialog stores
// and applies nothing, for either dialog.
TEST_F(FontDialogsTest, NoDialogUnlessFixedAndCancelledDialogsChangeNothing)
{
    Form1 &window = start();
    const QFont grid = window.CariGrid->font();
    const QFont box = window.Text1.at(0)->font();
    const ui::FontSpec windowFont = window.WindowFont;

    doubleClickBackground(window);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    shell::program().LayoutFixed = true;
    dialogs.cancel().cancel();
    doubleClickBackground(window);
    window.FontDialog->trigger();
    EXPECT_EQ(dialogs.shown().size(), 2);
    for (const char *section : {"Font", "EkrFont"}) {
        EXPECT_TRUE(setting(kExe, section, "FontName").isEmpty()) << section;
        EXPECT_TRUE(setting(kExe, section, "FontSize").isEmpty()) << section;
    }
    EXPECT_EQ(window.CariGrid->font(), grid);
    EXPECT_EQ(window.Text1.at(0)->font(), box);
    EXPECT_EQ(window.WindowFont, windowFont);
}

// A face that is not installed here (a chosen one, or one stored on another machine) is replaced by the nearest
// installed face wherever it is applied.
TEST_F(FontDialogsTest, FacesNotInstalledFallBackToTheNearestInstalledFace)
{
    const QString missing = QStringLiteral("Velmaris Missing Face");
    ASSERT_FALSE(QFontDatabase::hasFamily(missing));
    saveSetting("Font", "FontName", missing);
    saveSetting("Font", "FontSize", "12");
    Form1 &window = start();
    EXPECT_TRUE(QFontDatabase::hasFamily(window.WindowFont.name)) << window.WindowFont.name.toStdString();
    EXPECT_EQ(window.Text1.at(0)->font().family(), window.WindowFont.name);
    EXPECT_EQ(window.Text1.at(0)->font().pointSizeF(), 12.0);

    dialogs.choose(missing, 9);
    window.FontDialog->trigger();
    // The choice is stored as made; what is shown is an installed face.
    EXPECT_EQ(setting(kExe, "EkrFont", "FontName"), missing);
    EXPECT_TRUE(QFontDatabase::hasFamily(window.CariDBGrid->font().family()));
    EXPECT_EQ(window.CariDBGrid->font().pointSizeF(), 9.0);

    EXPECT_EQ(ui::installedFace(QStringLiteral("dejavu serif")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ui::installedFace(QStringLiteral("Agency FB")), kNarrow);
}

// With no entry font stored the window font stays and is spread all the same: a bold label loses its bold, a box
// of another face takes the window's.
TEST_F(FontDialogsTest, WithoutAStoredFontTheWindowFontIsSpread)
{
    Form1 &window = start();
    window.WindowFont = {QStringLiteral("DejaVu Serif"), 13, true};
    QFont odd = window.Stoktxt->font();
    odd.setFamily(QStringLiteral("DejaVu Sans Mono"));
    odd.setBold(true);
    window.Stoktxt->setFont(odd);
    window.Label4->setFont(odd);

    shell::ApplySavedFonts(window);

    EXPECT_EQ(window.WindowFont, (ui::FontSpec{"DejaVu Serif", 13, false}));
    for (QWidget *control : std::initializer_list<QWidget *>{window.Stoktxt, window.Label4}) {
        EXPECT_EQ(control->font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_FALSE(control->font().bold());
    }
    EXPECT_EQ(window.Text1.at(0)->font().pointSizeF(), 13.0);
    EXPECT_EQ(window.Text2.at(0)->font().family(), kNarrow);
}

// A quantity format chosen for the journal comes back after a restart and shows three decimals.
TEST_F(FontDialogsTest, StoredQuantityFormatShowsInTheJournalAfterARestart)
{
    start();
    saveSetting("Size", "mFormat", "#,##0.000");
    Form1 &window = start();
    sql(dataFolder() + "/Tablet.mdb", "INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar) "
                                      "VALUES ('3000000000001', 'S1', '2026-12-14 00:00:00', 'C1', 10, 2.5, 25)");
    window.HareketData->setRecordSource(QStringLiteral("Select * From Datam"));
    window.HareketData->Refresh();
    EXPECT_EQ(window.QuantityFormat, QStringLiteral("#,##0.000"));
    EXPECT_EQ(window.HareketGrid->Columns(4).Text(), QStringLiteral("2,500"));
    EXPECT_EQ(window.FatGrid->Columns(2).Text(), QStringLiteral("2,500"));
}
