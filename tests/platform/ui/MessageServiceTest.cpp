/*
 * Checks the two ways a message or input box gets answered. A ScriptedMessages object serves
 * ui::MsgBox and ui::InputBox while it lives, taking queued answers in order and recording each
 * box, and the innermost object is the one in force. DialogMessages opens real Qt dialogs whose
 * calls block until a button is pressed, so those tests schedule the press with whenModalOpens
 * before they show the box.
 */
#include "platform/ui/MessageService.h"

#include "platform/io/WinPath.h"
#include "platform/ui/DialogMessages.h"
#include "platform/ui/ScriptedMessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns a script's complaint into a non-fatal test failure. A script given no handler throws
// ScriptError instead, which would end the test at the first unexpected box.
ui::ScriptedMessages::FailureHandler addFailure()
{
    return [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
}

TEST(ScriptedMessages, AnswersInOrderAndRecordsWhatWasShown)
{
    // The program's name is the title of a box that is given none, so it has to be known before
    // the third box is shown.
    io::setExeName("VelmarisRerizu1");
    ui::ScriptedMessages script(addFailure());
    // One answer for each of the five boxes below, in the order they appear; the last two drive
    // the same input box once to Cancel and once to OK.
    script.answer(ui::vbNo).answerText("1234").answer(ui::vbOK).answer(ui::vbCancel).answer(ui::vbOK);

    // The style is a sum of button set, icon and default button; the record takes it apart again,
    // as the checks on shown[0] show.
    EXPECT_EQ(ui::MsgBox("Silinsin mi?", ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, "Dikkat"), ui::vbNo);
    EXPECT_EQ(ui::InputBox("Şifre", "Giriş", {}, true), "1234");
    EXPECT_EQ(ui::MsgBox("Yedeklendi."), ui::vbOK);
    EXPECT_EQ(ui::InputBox("Yüzde", {}, "15"), "");   // cancelled
    EXPECT_EQ(ui::InputBox("Yüzde", {}, "15"), "15"); // OK keeps the default text
    EXPECT_EQ(script.pending(), 0);

    const auto &shown = script.shown();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].kind, ui::BoxKind::Message);
    EXPECT_EQ(shown[0].prompt, "Silinsin mi?");
    EXPECT_EQ(shown[0].title, "Dikkat");
    EXPECT_EQ(shown[0].buttons(), ui::vbYesNo);
    EXPECT_EQ(shown[0].icon(), ui::vbQuestion);
    // Counted from zero: vbDefaultButton2 reads as 1.
    EXPECT_EQ(shown[0].defaultButton(), 1);
    EXPECT_EQ(shown[1].kind, ui::BoxKind::Input);
    EXPECT_TRUE(shown[1].password);
    EXPECT_EQ(shown[2].title, "VelmarisRerizu1"); // no title given: the program's name
    EXPECT_EQ(shown[2].buttons(), ui::vbOKOnly);
    EXPECT_EQ(shown[2].icon(), 0);
    EXPECT_EQ(shown[3].defaultText, "15");
    EXPECT_EQ(script.prompts(), QStringList({"Silinsin mi?", "Şifre", "Yedeklendi.", "Yüzde", "Yüzde"}));
    // The name is not tied to the script's lifetime, so it is cleared here for the tests that
    // follow.
    io::setExeName({});
}

TEST(ScriptedMessages, UnexpectedBoxesFailLoudlyAndNeverBlock)
{
    // Each case pairs what is queued with a box that cannot use it: no answer at all, an answer of
    // the wrong kind, or a button outside the box's set.
    const struct
    {
        const char *what;
        std::function<void(ui::ScriptedMessages &)> queue;
        std::function<void()> show;
    } cases[] = {
        {"nothing queued", [](auto &) {}, [] { ui::MsgBox("?", ui::vbYesNo); }},
        {"nothing queued, input", [](auto &) {}, [] { ui::InputBox("?"); }},
        {"text for a message box", [](auto &s) { s.answerText("x"); }, [] { ui::MsgBox("?"); }},
        {"button the box does not have", [](auto &s) { s.answer(ui::vbYes); }, [] { ui::MsgBox("?", ui::vbOKCancel); }},
        {"Yes for an input box", [](auto &s) { s.answer(ui::vbYes); }, [] { ui::InputBox("?"); }},
    };
    for (const auto &c : cases) {
        // Built without a failure handler, so the mismatch must surface as an exception.
        ui::ScriptedMessages script;
        c.queue(script);
        EXPECT_THROW(c.show(), ui::ScriptError) << c.what;
        // The box is recorded even though showing it failed.
        EXPECT_EQ(script.shown().size(), 1) << c.what;
        script.clearShown();
    }

    // With a failure handler, the failure is reported and the box takes its most careful answer.
    const struct
    {
        int buttons;
        // The answer that commits to least within the set: Cancel where there is one, otherwise No
        // or Abort, and OK when it is the only button.
        int answer;
    } careful[] = {
        {ui::vbOKOnly, ui::vbOK},          {ui::vbOKCancel, ui::vbCancel}, {ui::vbAbortRetryIgnore, ui::vbAbort},
        {ui::vbYesNoCancel, ui::vbCancel}, {ui::vbYesNo, ui::vbNo},        {ui::vbRetryCancel, ui::vbCancel},
    };
    // Declared outside the block because the script still reports to it from its destructor.
    QStringList failures;
    {
        ui::ScriptedMessages script([&](const QString &m) { failures << m; });
        // The icon is added to show that it has no influence on which answer is taken.
        for (const auto &c : careful)
            EXPECT_EQ(ui::MsgBox("Beklenmeyen", c.buttons + ui::vbCritical), c.answer) << c.buttons;
        // The careful answer of an input box is empty text, not the default text it was offered.
        EXPECT_EQ(ui::InputBox("Beklenmeyen", {}, "varsayılan"), "");
        script.answer(ui::vbOK); // never asked for: reported when the script ends
    }
    // Six message boxes, one input box and the one unused answer make eight reports.
    EXPECT_EQ(failures.size(), std::size(careful) + 2);
    EXPECT_TRUE(failures.first().contains("Beklenmeyen"));
}

TEST(ScriptedMessages, NestedScriptsRestoreTheOuterOne)
{
    ui::ScriptedMessages outer(addFailure());
    outer.answer(ui::vbRetry);
    {
        // Takes over from the outer script until the block ends; the Retry queued outside must
        // stay untouched meanwhile.
        ui::ScriptedMessages inner(addFailure());
        inner.answer(ui::vbIgnore);
        EXPECT_EQ(ui::MsgBox("iç", ui::vbAbortRetryIgnore), ui::vbIgnore);
    }
    EXPECT_EQ(ui::MsgBox("dış", ui::vbAbortRetryIgnore), ui::vbRetry);
    // The inner box went into the inner script's record only.
    EXPECT_EQ(outer.prompts(), QStringList({"dış"}));
}

// Acts on the modal dialog that is about to open, from inside its event loop.
void whenModalOpens(std::function<void(QWidget *)> act)
{
    // A zero timer fires when an event loop next runs, which is the dialog's own, so this must be
    // called before the blocking show call. The action is captured by value because this function
    // has returned by then.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}

// Clicks the dialog's button with this caption; a missing one fails the test and closes the dialog, so that
// nothing is left waiting.
void click(QWidget *dialog, const QString &caption)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Qt marks a button's shortcut letter with an ampersand in its text, so it is removed
        // before comparing.
        if (button->text().remove('&') == caption) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString();
    if (auto *d = qobject_cast<QDialog *>(dialog))
        d->reject();
}

TEST(DialogMessages, RealBoxesShowTurkishButtonsAndReportTheChoice)
{
    const struct
    {
        int style;
        QStringList captions;
        QString click;
        int result;
    } cases[] = {
        {ui::vbOKOnly, {"Tamam"}, "Tamam", ui::vbOK},
        {ui::vbOKCancel, {"Tamam", "İptal"}, "İptal", ui::vbCancel},
        {ui::vbAbortRetryIgnore, {"Durdur", "Yeniden Dene", "Yoksay"}, "Yoksay", ui::vbIgnore},
        {ui::vbYesNoCancel + ui::vbQuestion, {"Evet", "Hayır", "İptal"}, "Hayır", ui::vbNo},
        {ui::vbYesNo + ui::vbCritical, {"Evet", "Hayır"}, "Evet", ui::vbYes},
        {ui::vbRetryCancel + ui::vbExclamation, {"Yeniden Dene", "İptal"}, "Yeniden Dene", ui::vbRetry},
    };
    ui::DialogMessages dialogs;
    for (const auto &c : cases) {
        QStringList seen;
        // Capturing locals by reference works because showMessage returns only after this has run
        // and the dialog has closed.
        whenModalOpens([&](QWidget *modal) {
            for (QPushButton *button : modal->findChildren<QPushButton *>())
                seen << button->text().remove('&');
            click(modal, c.click);
        });
        ui::ShownBox box;
        box.prompt = "Soru";
        box.title = "Dikkat";
        box.style = c.style;
        EXPECT_EQ(dialogs.showMessage(box), c.result) << c.style;
        // Both lists are sorted because only the set of captions matters here, not the order in
        // which the buttons are found.
        seen.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(seen, expected) << c.style;
    }
}

TEST(DialogMessages, DefaultButtonAndEscape)
{
    ui::DialogMessages dialogs;
    ui::ShownBox box;
    // The second of Evet, Hayır and İptal is Hayır, while Escape must still lead to İptal.
    box.style = ui::vbYesNoCancel + ui::vbDefaultButton2;
    whenModalOpens([](QWidget *modal) {
        auto *messageBox = qobject_cast<QMessageBox *>(modal);
        if (!messageBox) {
            ADD_FAILURE() << "not a message box";
            // The dialog has to be closed even after a failure, or showMessage would not return.
            return click(modal, "İptal");
        }
        EXPECT_EQ(messageBox->defaultButton()->text().remove('&'), "Hayır");
        EXPECT_EQ(messageBox->escapeButton()->text().remove('&'), "İptal");
        click(modal, "İptal");
    });
    EXPECT_EQ(dialogs.showMessage(box), ui::vbCancel);
}

TEST(DialogMessages, InputBoxHidesPasswordsAndReturnsEmptyOnCancel)
{
    ui::DialogMessages dialogs;
    ui::ShownBox box;
    box.kind = ui::BoxKind::Input;
    box.prompt = "Şifre";
    box.password = true;
    whenModalOpens([](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>();
        if (!edit) {
            ADD_FAILURE() << "no line edit";
            return click(modal, "İptal");
        }
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText("gizli");
        // One mask character for each of the five letters; the caller still gets the plain text.
        EXPECT_EQ(edit->displayText(), "*****");
        click(modal, "Tamam");
    });
    EXPECT_EQ(dialogs.showInput(box), "gizli");

    box.password = false;
    box.defaultText = "15";
    whenModalOpens([](QWidget *modal) {
        if (auto *edit = modal->findChild<QLineEdit *>()) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
            EXPECT_EQ(edit->text(), "15");
        }
        click(modal, "İptal");
    });
    // Cancel gives empty text although the edit held 15.
    EXPECT_EQ(dialogs.showInput(box), "");
}

} // namespace
