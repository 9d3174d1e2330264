#include "shell/OptionMenus.h"

#include "ActivatedFixture.h"

#include "platform/io/PasswordHash.h"
#include "shell/Label.h"
#include "shell/ProgramState.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>

using window::Form1;

// The balance label opens the settings only while the layout is not fixed; Ctrl offers the connection mode that is
// not taken by the other one.
TEST_F(ActivatedFixture, BalanceLabelOpensTheSettingsPopup)
{
    struct Case
    {
        const char *name;
        int index;
        bool fixed;
        int button;
        int shift;
        bool ftpOn;
        bool settingsOpen;
        bool onlineShown;
        bool ftpShown;
    };
    const Case cases[] = {
        {"plain press", 7, false, 1, 0, false, true, false, false},
        {"ctrl, no mode", 7, false, 1, 2, false, true, true, true},
        {"ctrl, ftp mode", 7, false, 1, 2, true, true, false, true},
        {"ctrl and shift", 7, false, 1, 3, false, true, false, false},
        {"right button", 7, false, 2, 0, false, true, false, false},
        {"fixed layout", 7, true, 1, 0, false, false, false, false},
        {"fixed layout, right button", 7, true, 2, 0, false, false, false, false},
        {"fixed layout, ctrl", 7, true, 1, 2, true, false, false, true},
        {"other label", 6, false, 1, 2, false, false, false, false},
    };
    Form1 &window = start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.OnLine->setVisible(false);
        window.FtpVar->setVisible(false);
        window.FtpVar->setChecked(c.ftpOn);
        shell::program().LayoutFixed = c.fixed;
        window.optionMenus().Label1_MouseDown(c.index, c.button, c.shift, QPoint(10, 10));
        EXPECT_EQ(window.PopBrk->isVisible(), c.settingsOpen);
        // The balance label never opens the minimum-sale-percentage popup.
        EXPECT_FALSE(window.Popyuzde->isVisible());
        EXPECT_EQ(window.OnLine->isVisible(), c.onlineShown);
        EXPECT_EQ(window.FtpVar->isVisible(), c.ftpShown);
        window.PopBrk->hide();
        window.Popyuzde->hide();
    }

    // The minimum sale percentage has a gesture of its own: the balance display's context menu, layout fixed or not.
    for (const bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        shell::program().LayoutFixed = fixed;
        emit window.Label5->customContextMenuRequested(QPoint(3, 3));
        EXPECT_TRUE(window.Popyuzde->isVisible());
        EXPECT_FALSE(window.PopBrk->isVisible());
        window.Popyuzde->hide();
    }
}

// The minimum sale percentage is guarded by the usage password; a plain stored password is replaced by its hash.
TEST_F(ActivatedFixture, MinimumSalePercentageAsksTheUsagePassword)
{
    struct Case
    {
        const char *name;
        QString stored;    // "Size"\"aSif" before
        QStringList typed; // the answers to the input boxes, in order
        int boxes;
        float percent; // MinSalePercent afterwards (it starts at 3)
        QString storedPercent;
    };
    const QString hashed = io::hashPassword("1234");
    const Case cases[] = {
        {"no password stored", "", {}, 0, 3, "3"},
        {"wrong password", hashed, {"12345"}, 1, 3, "3"},
        {"case matters", "abc", {"ABC"}, 1, 3, "3"},
        {"cancelled", hashed, {""}, 1, 3, "3"},
        {"hashed password", hashed, {"1234", "7,5"}, 2, 7.5f, "7,5"},
        {"stored as a single", hashed, {"1234", "12,3"}, 2, 12.3f, "12,3"}, // not "12,3000001907349"
        {"plain password", "abc", {"abc", "10"}, 2, 10, "10"},
        {"not a number", hashed, {"1234", "çok"}, 2, 3, "3"},
    };
    Form1 &window = start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        saveSetting("Size", "aSif", c.stored);
        saveSetting("Size", "Yuzdem", "3");
        window.MinSalePercent = 3;
        messages().clearShown();
        for (const QString &text : c.typed)
            messages().answerText(text);
        window.Yuzde->trigger();
        ASSERT_EQ(messages().shown().size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Kullanım Şifresi"));
            EXPECT_TRUE(messages().shown().at(0).password);
        }
        if (c.boxes > 1) {
            EXPECT_EQ(messages().shown().at(1).title, QStringLiteral("Min.Satış Yüzdesi"));
            EXPECT_EQ(messages().shown().at(1).xPos, 0); // at the screen's left edge
        }
        EXPECT_EQ(window.MinSalePercent, c.percent);
        EXPECT_EQ(setting(kExe, "Size", "Yuzdem"), c.storedPercent);
        const QString after = setting(kExe, "Size", "aSif");
        EXPECT_EQ(io::isHashed(after), !c.stored.isEmpty() && (io::isHashed(c.stored) || c.boxes == 2));
        if (!c.stored.isEmpty()) {
            EXPECT_TRUE(io::verifyPassword(after, c.stored == hashed ? "1234" : c.stored));
        }
    }
}

// "Fatura Logo" only shows its picture; "Firma Logo" asks for the picture when it is switched on.
TEST_F(ActivatedFixture, LogoItemsShowTheirPictureAndKeepTheChosenFile)
{
    const QString picture = home().file("logo.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString notPicture = home().file("logo.txt");
    {
        QFile file(notPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("metin");
    }

    // The logo that comes with the program is what both boxes hold before the user picks one.
    QImage shipped(4, 4, QImage::Format_RGB32);
    shipped.fill(Qt::blue);
    ASSERT_TRUE(shipped.save(programFolder() + "/Logo.jpg", "JPG"));

    Form1 &window = start();
    QStringList asked;
    QString answer;
    window.optionMenus().setLogoChooser([&](const QString &preset) {
        asked << preset;
        return answer;
    });

    window.Logom.at(0)->trigger();
    EXPECT_FALSE(window.Picture2.at(0)->isHidden());
    EXPECT_EQ(window.Picture2.at(0)->pixmap().size(), QSize(4, 4));
    EXPECT_EQ(setting(kExe, "Logo", "Logo0"), QStringLiteral("True"));
    EXPECT_TRUE(asked.isEmpty());

    struct Case
    {
        const char *name;
        QString chosen;
        QString stored;
    };
    const Case cases[] = {
        {"cancelled", "", ""},
        {"not a picture", notPicture, ""},
        {"a picture", picture, picture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.chosen;
        asked.clear();
        window.Logom.at(1)->trigger(); // on: asks
        EXPECT_EQ(asked, QStringList({programFolder() + "/Logo.jpg"}));
        EXPECT_FALSE(window.Picture2.at(1)->isHidden());
        EXPECT_EQ(setting(kExe, "Logo", "Logo1"), QStringLiteral("True"));
        EXPECT_EQ(setting(kExe, "Logo", "Logom"), c.stored);
        window.Logom.at(1)->trigger(); // off: hides, asks nothing
        EXPECT_EQ(asked.size(), 1);
        EXPECT_TRUE(window.Picture2.at(1)->isHidden());
        EXPECT_EQ(setting(kExe, "Logo", "Logo1"), QStringLiteral("False"));
    }
    EXPECT_EQ(window.Picture2.at(1)->pixmap().size(), QSize(8, 8));
}
