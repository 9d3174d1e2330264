/*
 * Checks the list of cancelled lines that a password opens through a checkbox on the sales screen.
 * ready() comes first in each test: it puts the journal on one customer's lines and records the
 * list's query and grid geometry, which expectClosed() later compares against. Ticking the box
 * with a scripted answer must lead to the state in expectOpen(), while unticking or an empty first
 * entry must lead back to that in expectClosed(). The password lives in the settings store, so the
 * tests plant it and read it there, not in the window.
 */
#include "sales/CancelledLinesView.h"

#include "EntryFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/PasswordHash.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/ScriptedMessages.h"
#include "sales/JournalLineActions.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

using window::Form1;

namespace {

// The journal list on Kemal's lines beside the customer grid, with one cancelled line of another customer.
class CancelledLines : public EntryFixture
{
public:
    Form1 &ready()
    {
        Form1 &f = entryLine();
        // The journal of K1 and the cancelled list hold one row each, so a row count could not
        // tell them apart; expectClosed() therefore asks for DigerId '1' and for the query.
        sql(file("Tablet.mdb"), "INSERT INTO Datam (DigerId, CariKod, Tutar, Durum) VALUES ('1', 'K1', 10, 'Satış'), "
                                "('2', 'A1', 20, 'Iptal')");
        // entryLine() leaves this grid hidden. It has to be on screen before the tick, because the
        // checks expect it to vanish on opening and to come back on closing.
        f.CariGrid->show();
        f.HareketData->setRecordSource(QStringLiteral("Select * From Datam Where CariKod=?"), {QStringLiteral("K1")});
        f.HareketData->Refresh();
        // Both values must be taken before the first tick; read later, they would describe the
        // cancelled list.
        m_source = f.HareketData->RecordSource();
        m_geometry = f.HareketGrid->geometry();
        return f;
    }
    QString stored() const { return io::GetSetting(io::exeName(), QStringLiteral("Size"), QStringLiteral("iSif")); }
    void tick(const QString &entry)
    {
        // The answer is queued ahead of the tick because the password prompt comes up inside
        // setChecked(), before that call returns.
        messages().answerText(entry);
        window->SilinenChk->setChecked(true);
    }
    void expectClosed()
    {
        EXPECT_FALSE(window->SilinenChk->isChecked());
        EXPECT_EQ(window->HareketData->RecordSource(), m_source);
        EXPECT_EQ(window->HareketData->Recordset()->value(QStringLiteral("DigerId")).toString(), QStringLiteral("1"));
        EXPECT_EQ(window->HareketGrid->geometry(), m_geometry);
        EXPECT_TRUE(window->CariGrid->isVisible());
        EXPECT_TRUE(window->StokChk->isEnabled());
    }
    void expectOpen()
    {
        EXPECT_TRUE(window->SilinenChk->isChecked());
        EXPECT_EQ(window->HareketData->RecordSource(), sales::CancelledLinesView::kQuery);
        EXPECT_EQ(window->HareketData->Recordset()->RecordCount(), 1);
        // The journal grid takes over the top and height of the customer grid but keeps its own
        // left edge.
        EXPECT_EQ(window->HareketGrid->y(), window->CariGrid->y());
        EXPECT_EQ(window->HareketGrid->height(), window->CariGrid->height());
        EXPECT_EQ(window->HareketGrid->x(), m_geometry.x());
        EXPECT_FALSE(window->CariGrid->isVisible());
        EXPECT_FALSE(window->StokChk->isEnabled());
    }

private:
    QString m_source;
    QRect m_geometry;
};

TEST_F(CancelledLines, TheFirstEntrySetsThePasswordAndClosingPutsTheListBack)
{
    Form1 &f = ready();
    tick(QStringLiteral("abc"));
    expectOpen();
    EXPECT_EQ(messages().shown().at(0).prompt, QStringLiteral("Lütfen Kullanım Şifresi Girin"));
    EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Kullanım Şifresi"));
    EXPECT_TRUE(messages().shown().at(0).password);
    EXPECT_TRUE(io::isHashed(stored()));
    EXPECT_TRUE(io::verifyPassword(stored(), QStringLiteral("abc")));

    // No answer is queued here, as closing asks for nothing. The tick after it meets a stored
    // hash, so "abc" is now compared and no longer set.
    f.SilinenChk->setChecked(false);
    expectClosed();
    tick(QStringLiteral("abc"));
    expectOpen();
}

TEST_F(CancelledLines, AnEmptyFirstEntryStoresNothingAndLeavesTheListAsItWas)
{
    ready();
    tick(QString());
    expectClosed();
    EXPECT_EQ(stored(), QString());
}

TEST_F(CancelledLines, APlainStoredValueIsAcceptedOnceAndReplacedByItsHash)
{
    ready();
    io::SaveSetting(io::exeName(), QStringLiteral("Size"), QStringLiteral("iSif"), QStringLiteral("abc"));
    tick(QStringLiteral("abc"));
    expectOpen();
    EXPECT_TRUE(io::isHashed(stored()));
    EXPECT_TRUE(io::verifyPassword(stored(), QStringLiteral("abc")));
}

class WrongPasswords : public CancelledLines, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(WrongPasswords, EndTheProgramWithoutItsUnloadSteps)
{
    Form1 &f = ready();
    io::SaveSetting(io::exeName(), QStringLiteral("Size"), QStringLiteral("iSif"),
                    io::hashPassword(QStringLiteral("abc")));
    // Two messages follow, so two replies are queued: the entry for the prompt and OK for the
    // critical message.
    messages().answerText(QString::fromUtf8(GetParam())).answer(ui::vbOK);
    f.SilinenChk->setChecked(true);
    ASSERT_EQ(messages().shown().size(), 2);
    EXPECT_EQ(messages().shown().at(1).prompt, QStringLiteral("Key is invalid."));
    EXPECT_EQ(messages().shown().at(1).title, QStringLiteral("SecureKey"));
    EXPECT_EQ(messages().shown().at(1).style, ui::vbCritical);
    // Ending at once hides the window but skips the unload, unlike the exit button in the last
    // test, where isUnloaded() is true.
    EXPECT_TRUE(f.isEndedAtOnce());
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.isUnloaded());
}

// "ABC" differs from the stored "abc" in case only, so the comparison is case sensitive. The empty
// entry ends the program here because a password exists; without one it merely leaves the box
// unticked.
INSTANTIATE_TEST_SUITE_P(Entries, WrongPasswords, ::testing::Values("ABC", ""),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return support::caseName(info.param);
                         });

TEST_F(CancelledLines, TheExitButtonClosesTheWindowThroughItsUnloadWithAReceiptOpen)
{
    Form1 &f = ready();
    f.CurrentReceiptNo = QStringLiteral("000001");
    f.journalLineActions().Command3_Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.isUnloaded());
}

} // namespace
