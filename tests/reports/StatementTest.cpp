#include "ActivatedFixture.h"

#include "common/DataRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageService.h"
#include "reports/PrintSteps.h"
#include "window/Form1.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>

namespace {

// The statement button as the user presses it: the frame comes up with the customer's statement, and a failed
// rebuild brings it up empty with one message instead of whatever the work file held.
class StatementWindowTest : public ActivatedFixture
{
};

TEST_F(StatementWindowTest, TheStatementButtonShowsTheRebuiltStatementOrAnEmptyFrameWithAMessage)
{
    window::Form1 &f = start();
    const QString ledger = dataFolder() + QStringLiteral("/Cari.mdb");
    sql(ledger, "INSERT INTO CariKartlar (CariKod, Unvan) VALUES ('K1', 'Kemal')");
    sql(ledger, "INSERT INTO CariHareket (CariHarKod, Tarih, Aciklama, Borc) VALUES "
                "('K1', '2026-12-14 09:00:00', 'Satış', 250)");
    f.CariData->setRecordSource(QStringLiteral("Select * From CariKartlar Where CariKod='K1'"));
    common::BofEof(*f.CariData);

    f.CariHesCmd->setEnabled(false);
    f.Command5.at(1)->click();
    EXPECT_TRUE(f.CariFrame->isVisibleTo(&f));
    EXPECT_TRUE(f.CariHesCmd->isEnabled());
    EXPECT_EQ(f.CariDBGrid->model()->rowCount(), 1);
    EXPECT_EQ(f.DateCriterion, QStringLiteral("Tarih>=#12/14/2026 00:00:00#"));
    EXPECT_TRUE(messages().shown().isEmpty());

    f.CariFrame->hide();
    QFile::remove(reports::PrintSteps::workFile());
    f.CariHesCmd->setEnabled(false);
    messages().answer(ui::vbOK);
    f.Command5.at(1)->click();
    EXPECT_TRUE(f.CariFrame->isVisibleTo(&f));
    EXPECT_EQ(f.CariDBGrid->model()->rowCount(), 0);
    EXPECT_EQ(messages().prompts(), QStringList{QStringLiteral("Cari hesap dökümü hazırlanamadı.")});
}

} // namespace
