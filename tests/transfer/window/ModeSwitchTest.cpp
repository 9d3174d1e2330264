#include "TesviraStart.h"
#include "TesviraWindow.h"

#include "platform/io/Clock.h"
#include "platform/io/PasswordHash.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/Waits.h"
#include "transfer/admin/AdminPassword.h"
#include "transfer/window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kPassword = QStringLiteral("abcde12345");

QString stored(const char *key)
{
    return io::GetSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QString::fromLatin1(key));
}

void setStored(const char *key, const QString &value)
{
    io::SaveSetting(QStringLiteral("Tablet"), QStringLiteral("Aktar"), QString::fromLatin1(key), value);
}

void press(QWidget *box, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &up);
}

// Types each character as a key of its own, as fingers on the tablet would.
void type(QWidget *box, const QString &text)
{
    for (const QChar c : text)
        press(box, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - u'A'), c);
}

// The window timer's second passes, as the event loop would run it when due.
void endDisplay(transfer::Form1 &form)
{
    auto *timer = form.findChild<QTimer *>(QStringLiteral("WrongPasswordTimer"));
    ASSERT_TRUE(timer && timer->isActive());
    QTimerEvent due(timer->timerId());
    QApplication::sendEvent(timer, &due);
}

class ModeSwitchTest : public TesviraFixture
{
protected:
    ModeSwitchTest()
    {
        io::setExeName(QStringLiteral("Tesvira"));
        company();
        seedTablet();
    }
    ~ModeSwitchTest() override
    {
        io::Clock::reset();
        ui::setWaitScale(1);
        io::setExeName({});
    }

    static std::unique_ptr<transfer::Form1> start() { return startShownTesvira(); }
};

TEST(AdminPasswordRules, OnlyTenLowerCaseLettersAndDigitsTypedTwiceAreAccepted)
{
    const struct
    {
        const char *first;
        const char *second;
        bool accepted;
    } cases[] = {
        {"abcde12345", "abcde12345", true},
        {"0123456789", "0123456789", true},
        {"abcde1234", "abcde1234", false},
        {"abcde123456", "abcde123456", false},
        {"", "", false},
        {"Abcde12345", "Abcde12345", false},
        {"abcde 2345", "abcde 2345", false},
        {"abcdeı2345", "abcdeı2345", false},
        {"abcde12345", "abcde12346", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(transfer::AdminPassword::newPasswordProblem(QString::fromUtf8(c.first), QString::fromUtf8(c.second))
                      .isEmpty(),
                  c.accepted)
            << c.first << " / " << c.second;
}

TEST_F(ModeSwitchTest, APlainStoredPasswordIsAcceptedOnceExactlyAndReplacedByItsHash)
{
    EXPECT_FALSE(transfer::AdminPassword::matches(QString())); // none stored: nothing matches
    EXPECT_FALSE(transfer::AdminPassword::matches(kPassword));
    setStored("Sifre", QStringLiteral("Abcde12345"));
    EXPECT_FALSE(transfer::AdminPassword::matches(kPassword));
    EXPECT_EQ(stored("Sifre"), QStringLiteral("Abcde12345"));
    EXPECT_TRUE(transfer::AdminPassword::matches(QStringLiteral("Abcde12345")));
    EXPECT_TRUE(io::isHashed(stored("Sifre")));
    EXPECT_TRUE(transfer::AdminPassword::matches(QStringLiteral("Abcde12345")));
    EXPECT_FALSE(transfer::AdminPassword::matches(kPassword));

    transfer::AdminPassword::store(kPassword);
    EXPECT_TRUE(io::isHashed(stored("Sifre")));
    EXPECT_FALSE(stored("Sifre").contains(kPassword));
    EXPECT_TRUE(transfer::AdminPassword::matches(kPassword));
}

TEST_F(ModeSwitchTest, ThePasswordTypedInCapitalsSwitchesAtTheTenthCharacterAndTheNextStartIsSalesman)
{
    transfer::AdminPassword::store(kPassword);
    auto form = start();
    ASSERT_FALSE(form->Plasiyer->isChecked());
    form->Plasiyer->trigger();
    EXPECT_TRUE(form->Frame1->isVisible());
    EXPECT_FALSE(form->Plasiyer->isChecked()); // choosing the item only opens the frame
    type(form->Text1, kPassword.left(9).toUpper());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(stored("Plasiyer"), QString());
    type(form->Text1, kPassword.right(1));
    EXPECT_EQ(stored("Plasiyer"), QStringLiteral("True"));
    EXPECT_FALSE(form->isVisible()); // the program ends
    form.reset();

    form = start();
    EXPECT_TRUE(form->Plasiyer->isChecked());
    EXPECT_FALSE(form->PlasiyerCmd1->isHidden());
    EXPECT_EQ(form->PlasiyerCmd1->text(), QStringLiteral("Tablet --> Merkez"));
    EXPECT_TRUE(form->Command1->isHidden());
    // Back with Enter: the exact text switches too, and stores "False".
    form->Plasiyer->trigger();
    form->Text1->blockSignals(true); // the text arrives whole, so only Enter compares it
    form->Text1->setText(kPassword);
    form->Text1->blockSignals(false);
    press(form->Text1, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(stored("Plasiyer"), QStringLiteral("False"));
    EXPECT_FALSE(form->isVisible());
}

// A wrong Enter shows "Şifre Yanlış" unmasked and selected, and returns at once: the window's timer ends the display
// one second later, whatever the time of day, with the frame closed and the box emptied and masked again. Typing
// meanwhile is not taken.
TEST_F(ModeSwitchTest, AWrongEnterShowsTheWarningUntilTheWindowTimerEndsIt)
{
    transfer::AdminPassword::store(kPassword);
    io::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 500)));
    auto form = start();
    form->Plasiyer->trigger();
    type(form->Text1, kPassword.left(9));

    press(form->Text1, Qt::Key_Return, QStringLiteral("\r"));
    // The handler has returned with the display still on: it waited for nothing.
    EXPECT_EQ(form->Text1->text(), QStringLiteral("Şifre Yanlış"));
    EXPECT_EQ(form->Text1->selectedText(), form->Text1->text());
    EXPECT_EQ(form->Text1->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(form->Frame1->isVisible());
    type(form->Text1, QStringLiteral("x"));
    EXPECT_EQ(form->Text1->text(), QStringLiteral("Şifre Yanlış"));

    auto *timer = form->findChild<QTimer *>(QStringLiteral("WrongPasswordTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive() && timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1000);
    endDisplay(*form);
    EXPECT_FALSE(form->Frame1->isVisible());
    EXPECT_TRUE(form->Text1->text().isEmpty());
    EXPECT_EQ(form->Text1->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(stored("Plasiyer"), QString());
}

// Enter with an empty box, a text one character too long or short, capitals against a stored value that has a
// capital (the change comparison lower-cases, Enter does not), or with nothing stored at all: never a switch.
TEST_F(ModeSwitchTest, WrongTextsOnEnterAndAMissingPasswordNeverSwitch)
{
    ui::setWaitScale(0.01);
    auto form = start();
    const QString hash = io::hashPassword(kPassword);
    // clang-format off
    const struct
    {
        QString stored;
        QString typed;
    } cases[] = {
        {QString(), QString()},
        {QString(), kPassword},
        {hash, QString()},
        {hash, kPassword + QLatin1Char('6')},
        {hash, kPassword.left(9)},
        {QStringLiteral("Abcde12345"), QStringLiteral("ABCDE12345")},
    };
    // clang-format on
    for (const auto &c : cases) {
        setStored("Sifre", c.stored);
        form->Plasiyer->trigger();
        form->Text1->setText(c.typed);
        EXPECT_TRUE(form->isVisible()) << c.typed.toStdString();
        press(form->Text1, Qt::Key_Return, QStringLiteral("\r"));
        endDisplay(*form);
        EXPECT_FALSE(form->Frame1->isVisible()) << c.typed.toStdString();
        EXPECT_TRUE(form->Text1->text().isEmpty());
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(stored("Plasiyer"), QString());
}

TEST_F(ModeSwitchTest, EscHidesTheFrameAndTheMaskedTextIsThereOnReopening)
{
    transfer::AdminPassword::store(kPassword);
    auto form = start();
    form->Plasiyer->trigger();
    type(form->Text1, QStringLiteral("abc"));
    press(form->Text1, Qt::Key_Escape);
    EXPECT_FALSE(form->Frame1->isVisible());
    form->Plasiyer->trigger();
    EXPECT_TRUE(form->Frame1->isVisible());
    EXPECT_EQ(form->Text1->text(), QStringLiteral("abc"));
    EXPECT_EQ(form->Text1->echoMode(), QLineEdit::Password);
}

// A double tap starts the keyboard program the settings name (spaces and all: no shell splits it); one that is
// missing is ignored.
TEST_F(ModeSwitchTest, ADoubleTapStartsTheNamedKeyboard)
{
    auto form = start();
    form->Plasiyer->trigger();
    const auto doubleTap = [&] {
        const QPointF at(5, 5);
        QMouseEvent tap(QEvent::MouseButtonDblClick, at, form->Text1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(form->Text1, &tap);
    };
    setStored("Klavye", home.file(QStringLiteral("no-such-keyboard")));
    doubleTap();
    EXPECT_TRUE(form->Frame1->isVisible());

    const QString script = home.file(QStringLiteral("on screen keyboard"));
    const QString mark = home.file(QStringLiteral("keyboard started"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\ntouch \"%1\"\n").arg(mark).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setStored("Klavye", script);
    doubleTap();
    EXPECT_TRUE(ui::waitUntil([&] { return QFileInfo::exists(mark); }, 5000));
}

} // namespace

namespace {

// TesviraSifre as the administrator runs it: two answers on its input, the exit status, and what it stored.
class PasswordToolTest : public TransferFixture
{
protected:
    int run(const QByteArray &input)
    {
        QProcess tool;
        tool.start(QStringLiteral(VR_BIN_DIR "/TesviraSifre"), {});
        EXPECT_TRUE(tool.waitForStarted(10000));
        tool.write(input);
        tool.closeWriteChannel();
        EXPECT_TRUE(tool.waitForFinished(30000));
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }
};

TEST_F(PasswordToolTest, StoresOnlyTheHashOfAnAcceptedPasswordAndRefusesTheRest)
{
    EXPECT_EQ(run("abcde12345\nabcde12346\n"), 1);
    EXPECT_EQ(run("ABCDE12345\nABCDE12345\n"), 1);
    EXPECT_EQ(run("abcde1234\nabcde1234\n"), 1);
    EXPECT_EQ(run("abcde12345\n"), 2); // the second answer never came
    EXPECT_FALSE(transfer::AdminPassword::isSet());

    EXPECT_EQ(run("abcde12345\r\nabcde12345\n"), 0);
    EXPECT_TRUE(io::isHashed(stored("Sifre")));
    EXPECT_TRUE(transfer::AdminPassword::matches(kPassword));
}

} // namespace
