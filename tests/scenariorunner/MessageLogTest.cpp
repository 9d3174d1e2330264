/*
 * Checks how queued answers meet the program's message and input boxes. A MessageLog is filled
 * with answers, the boxes are called as the program would call them, and then their return values,
 * the logged lines and the leftover or failed answers are compared. The log must exist before a
 * box is called, since it is what answers.
 */
#include "MessageLog.h"

#include "ScenarioError.h"
#include "ScenarioOutput.h"

#include <gtest/gtest.h>

// The runner's answers reach the program's boxes, and every box is logged with what it took.
TEST(MessageLog, AnswersBoxesInOrderAndLogsEach)
{
    ScenarioOutput output;
    MessageLog log(output);
    log.queue(3, "Hayır", std::nullopt);
    // The button word is matched without regard to case; the log below still shows it as "Tamam".
    log.queue(4, "tamam", QString("Ali"));
    log.queue(5, "İptal", std::nullopt);

    EXPECT_EQ(ui::MsgBox("Silinsin mi?", ui::vbYesNo | ui::vbQuestion, "Sil"), ui::vbNo);
    EXPECT_EQ(ui::InputBox("Adı?", "Kart", "x"), "Ali");
    // Cancel gives an empty string, not the proposed "x".
    EXPECT_EQ(ui::InputBox("Şifre?", "Kart", "x", true), "");
    // Three boxes have used up the three answers, so nothing is left over.
    EXPECT_FALSE(log.unused());
    // No answer left: the default button (here the second) and "unanswered".
    EXPECT_EQ(ui::MsgBox("Çık?\nEmin misiniz?", ui::vbYesNo | ui::vbDefaultButton2, "Çıkış"), ui::vbNo);
    EXPECT_EQ(ui::InputBox("Not?", "Kart", "varsayılan"), "varsayılan");
    EXPECT_FALSE(log.takeFailure());

    EXPECT_TRUE(output.holds("message: Sil | Silinsin mi? | Evet/Hayır -> Hayır"));
    EXPECT_TRUE(output.holds("message: Kart | Adı? | Tamam/İptal -> Tamam \"Ali\""));
    EXPECT_TRUE(output.holds("message: Kart | Şifre? | Tamam/İptal -> İptal"));
    // The line break in the text is logged as a backslash and an n, which keeps each box on one
    // line.
    EXPECT_TRUE(output.holds("message: Çıkış | Çık?\\nEmin misiniz? | Evet/Hayır -> unanswered"));
    EXPECT_TRUE(output.holds("message: Kart | Not? | Tamam/İptal -> unanswered"));
}

TEST(MessageLog, AnAnswerThatDoesNotFitFailsAndTheBoxTakesItsDefault)
{
    ScenarioOutput output;
    MessageLog log(output);
    log.queue(7, "Evet", std::nullopt);
    // A box with only an OK button cannot take "Evet"; it returns its default, and the failure
    // waits in the log until it is taken.
    EXPECT_EQ(ui::MsgBox("Kayıt yok.", ui::vbOKOnly, "Bilgi"), ui::vbOK);
    const auto failure = log.takeFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "the answer Evet of line 7 does not fit the message box \"Kayıt yok.\"");
    // Taking the failure cleared it, so it is reported once.
    EXPECT_FALSE(log.takeFailure());

    log.queue(9, "Evet", std::nullopt);
    // An answer that no box asked for is returned with its script line first, here 9.
    ASSERT_TRUE(log.unused());
    EXPECT_EQ(log.unused()->first, 9);
}

TEST(MessageLog, RefusesWordsThatAreNoButton)
{
    ScenarioOutput output;
    MessageLog log(output);
    EXPECT_THROW(log.queue(1, "Belki", std::nullopt), ScenarioError);
    // Text goes with the OK button of an input box; "Evet" with text is refused although the word
    // alone is a valid button.
    EXPECT_THROW(log.queue(1, "Evet", QString("metin")), ScenarioError);
    EXPECT_FALSE(log.unused());
}
