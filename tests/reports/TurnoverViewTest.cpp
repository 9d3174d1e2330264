#include "ActivatedFixture.h"

#include "platform/db/DataControl.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "core/totals/TurnoverTotals.h"
#include "shell/ComboBox.h"
#include "shell/Form1.h"
#include "shell/Label.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

namespace {

using reports::TurnoverTotals;

// One line of every kind on 13 December (the sale at its last second), a sale of another group that day, one on
// 2 December, a wholesale sale that never counts, and sales just outside 1-13 December: 30 November 23:59:59 and
// 14 December 00:00:00.
const char *const kJournal =
    "INSERT INTO Datam (DigerId, Tarih, CariAd, StokAd, Durum, Gurup, Tutar, Tahsilat) VALUES "
    "('1', '2026-12-13 23:59:59', 'Ayşe', 'Elma', 'Satış', 'Müşteri', 100, 0),"
    "('2', '2026-12-05 10:00:00', 'Toptancı', 'Elma', 'Satış', 'Toptan', 50, 0),"
    "('3', '2026-12-14 00:00:00', 'Ayşe', 'Armut', 'Satış', 'Müşteri', 7, 0),"
    "('4', '2026-11-30 23:59:59', 'Ayşe', 'Armut', 'Satış', 'Müşteri', 3, 0),"
    "('5', '2026-12-13 10:00:00', 'Ayşe', 'Nakit Tahsilat', 'Nakit', 'Müşteri', 0, 20),"
    "('6', '2026-12-13 10:00:00', 'Ayşe', 'K.Kartı Tahsilat', 'K.Kartı', 'Müşteri', 0, 30),"
    "('7', '2026-12-13 10:00:00', 'Ayşe', 'Çek Tahsilat', 'Çek', 'Müşteri', 0, 40),"
    "('8', '2026-12-13 10:00:00', 'Ayşe', 'Senet Tahsilat', 'Senet', 'Müşteri', 0, 60),"
    "('9', '2026-12-13 10:00:00', 'Ayşe', 'Elma', 'İade', 'Müşteri', 9, 0),"
    "('10', '2026-12-13 11:00:00', 'Ali', 'Elma', 'Satış', 'Ali''nin Grubu', 11, 0),"
    "('11', '2026-12-02 12:00:00', 'Ayşe', 'Kavun', 'Satış', 'Müşteri', 1000, 0)";

class TurnoverTest : public ActivatedFixture
{
public:
    QString journal() const { return dataFolder() + QStringLiteral("/Tablet.mdb"); }

    shell::Form1 &started()
    {
        shell::Form1 &f = start();
        sql(journal(), QString::fromUtf8(kJournal));
        sql(dataFolder() + QStringLiteral("/Cari.mdb"),
            QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('A', 'Ayşe', 'Müşteri'), "
                           "('T', 'Toptancı', 'Toptan'), ('L', 'Ali', 'Ali''nin Grubu')"));
        f.GurupCombo->addItem(QStringLiteral("Ali'nin Grubu"));
        return f;
    }

    static QStringList totals(shell::Form1 &f)
    {
        QStringList shown;
        for (const int i : {2, 3, 4, 6, 8, 10})
            shown << f.Label9.at(i)->Caption();
        return shown;
    }

    static QStringList listed(shell::Form1 &f, const char *field)
    {
        // The list's query run on its own: walking the bound list would run its row handlers.
        QStringList values;
        db::Database file(f.CariData->DatabaseName());
        const std::unique_ptr<db::Recordset> rows = file.OpenRecordset(f.CariData->RecordSource(), f.CariData->parameters());
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
            values << rows->value(QString::fromLatin1(field)).toString();
        return values;
    }
};

TEST_F(TurnoverTest, TotalsSumTheirKindOverThePeriodAndLeaveTheWholesaleGroupOut)
{
    started();
    struct Case
    {
        const char *name;
        TurnoverTotals::Period period;
        std::array<std::optional<double>, TurnoverTotals::Count> sums; // sales, cash, card, note, cheque, returns
    };
    const Case cases[] = {
        {"the 1st to the 13th: its last second in, the 14th's first one out",
         TurnoverTotals::wholeDays(QDate(2026, 12, 1), QDate(2026, 12, 13)), {1111, 20, 30, 60, 40, 9}},
        {"one day", TurnoverTotals::wholeDays(QDate(2026, 12, 14), QDate(2026, 12, 14)),
         {7, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"from the 13th on", TurnoverTotals::fromDay(QDate(2026, 12, 13)), {118, 20, 30, 60, 40, 9}},
        {"from the 1st on counts the 30th of November out",
         TurnoverTotals::fromDay(QDate(2026, 12, 1)), {1118, 20, 30, 60, 40, 9}},
        {"a day without lines", TurnoverTotals::fromDay(QDate(2026, 12, 15)), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TurnoverTotals::Result result = TurnoverTotals::compute(journal(), c.period);
        EXPECT_TRUE(result.complete()) << result.error.toStdString();
        EXPECT_EQ(result.sums, c.sums);
    }
}

TEST_F(TurnoverTest, AFailingSumStopsTheTotalsAndSaysWhy)
{
    started();
    const TurnoverTotals::Result missing =
        TurnoverTotals::compute(dataFolder() + QStringLiteral("/Yok.mdb"), TurnoverTotals::fromDay(QDate(2026, 12, 1)));
    EXPECT_EQ(missing.read, 0);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_EQ(missing.sums, (std::array<std::optional<double>, TurnoverTotals::Count>{}));
}

TEST_F(TurnoverTest, EnteringListsTheJournalFromTheDayAndShowsItsSixTotals)
{
    shell::Form1 &f = started();
    f.DTPicker1->setValue(QDate(2026, 12, 13));
    const int checkBoxLeft = f.CiroChk->x();
    f.CiroChk->click();

    EXPECT_TRUE(f.CiroFrm->isVisibleTo(&f));
    EXPECT_FALSE(f.Label5->isVisibleTo(&f));
    EXPECT_LT(f.CiroChk->x(), f.CiroYazCmd->mapTo(&f, QPoint()).x());
    EXPECT_TRUE(f.CariData->DatabaseName().endsWith(QStringLiteral("Tablet.Mdb")));
    // The range pickers show today; the list and the totals cover the print panel's day onward.
    EXPECT_EQ(f.DTPicker2.at(0)->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(f.DTPicker2.at(1)->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(totals(f), (QStringList{"118,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
    EXPECT_FALSE(listed(f, "Gurup").contains(QStringLiteral("Toptan")));
    EXPECT_EQ(listed(f, "DigerId").size(), 8);
    EXPECT_EQ(f.CariGrid->Columns(4).DataField(), QStringLiteral("Durum"));
    EXPECT_TRUE(messages().shown().isEmpty());

    // Leaving with "Tüm Guruplar" lists the group "Müşteri" alone; the totals stay for the prints.
    f.CiroChk->click();
    EXPECT_FALSE(f.CiroFrm->isVisibleTo(&f));
    EXPECT_EQ(f.CiroChk->x(), checkBoxLeft);
    EXPECT_TRUE(f.CariData->DatabaseName().endsWith(QStringLiteral("Cari.Mdb")));
    const QStringList customers = listed(f, "Unvan");
    EXPECT_TRUE(customers.contains(QStringLiteral("Ayşe")));
    EXPECT_FALSE(customers.contains(QStringLiteral("Toptancı")));
    EXPECT_FALSE(customers.contains(QStringLiteral("Ali")));
    EXPECT_EQ(f.CariGrid->Columns(0).DataField(), QStringLiteral("Unvan"));
    EXPECT_EQ(totals(f), (QStringList{"118,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
}

TEST_F(TurnoverTest, TheRangeCountsWholeDaysAndAStartAfterTheEndBecomesThatDay)
{
    shell::Form1 &f = started();
    f.CiroChk->click();
    f.DTPicker2.at(1)->setValue(QDate(2026, 12, 13));
    EXPECT_EQ(f.DTPicker2.at(0)->Value(), QDate(2026, 12, 13)); // today was after the new end
    f.DTPicker2.at(0)->setValue(QDate(2026, 12, 1));
    EXPECT_EQ(totals(f), (QStringList{"1.111,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
    EXPECT_FALSE(listed(f, "DigerId").contains(QStringLiteral("3")));
    EXPECT_TRUE(listed(f, "DigerId").contains(QStringLiteral("11")));

    f.DTPicker2.at(0)->setValue(QDate(2026, 12, 20));
    EXPECT_EQ(f.DTPicker2.at(0)->Value(), QDate(2026, 12, 13));
    EXPECT_EQ(totals(f), (QStringList{"111,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
    f.DTPicker2.at(1)->setValue(QDate(2026, 12, 14));
    f.DTPicker2.at(0)->setValue(QDate(2026, 12, 14));
    // A kind without lines in the range reads "0".
    EXPECT_EQ(totals(f), (QStringList{"7,00", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(listed(f, "DigerId"), QStringList{QStringLiteral("3")});
}

TEST_F(TurnoverTest, AChosenGroupListsItsLinesWhateverItsName)
{
    shell::Form1 &f = started();
    f.DTPicker1->setValue(QDate(2026, 12, 1));
    for (const char *group : {"Ali'nin Grubu", "Toptan"}) {
        SCOPED_TRACE(group);
        if (f.GurupCombo->findText(QString::fromUtf8(group)) < 0)
            f.GurupCombo->addItem(QString::fromUtf8(group));
        f.GurupCombo->setListIndex(f.GurupCombo->findText(QString::fromUtf8(group)));
        f.CiroChk->click();
        EXPECT_EQ(listed(f, "Gurup"), QStringList{QString::fromUtf8(group)});
        // The group of the list never narrows the totals, nor does it let the wholesale group in.
        EXPECT_EQ(f.Label9.at(2)->Caption(), QStringLiteral("1.118,00"));
        f.CiroChk->click();
        EXPECT_EQ(listed(f, "Gurup"), QStringList{QString::fromUtf8(group)}); // its customers, back in the list
    }
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(TurnoverTest, AJournalThatCannotBeReadShowsOneBoxNamingItAndZeroTotals)
{
    shell::Form1 &f = started();
    f.Label9.at(2)->setCaption(QStringLiteral("5,00"));
    sql(journal(), QStringLiteral("DROP TABLE Datam"));
    messages().answer(ui::vbOK);
    f.CiroChk->click();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
    EXPECT_TRUE(messages().shown().at(0).prompt.contains(QStringLiteral("Tablet.Mdb")));
    EXPECT_EQ(totals(f), (QStringList{"0", "0", "0", "0", "0", "0"}));
}

TEST_F(TurnoverTest, ThePrintChoiceIsStoredAndComesBackAtTheNextStart)
{
    shell::Form1 &f = started();
    f.CiroYaz.at(1)->trigger();
    EXPECT_EQ(f.CiroYazCmd->text(), QStringLiteral("Sipariş Yazdır"));
    EXPECT_FALSE(f.CiroYaz.at(0)->isChecked());
    EXPECT_TRUE(f.CiroYaz.at(1)->isChecked());
    EXPECT_EQ(setting(kExe, "CiroYaz", "CiroYaz"), QStringLiteral("1"));
    f.CiroYaz.at(1)->trigger(); // picking the checked entry again keeps it checked
    EXPECT_TRUE(f.CiroYaz.at(1)->isChecked());

    shell::Form1 &again = start();
    EXPECT_TRUE(again.CiroYaz.at(1)->isChecked());
    EXPECT_EQ(again.CiroYazCmd->text(), QStringLiteral("Sipariş Yazdır"));
    again.CiroYaz.at(0)->trigger();
    EXPECT_EQ(setting(kExe, "CiroYaz", "CiroYaz"), QStringLiteral("0"));
}

TEST_F(TurnoverTest, ThePrintButtonPressesTheReportsButtonAndItsRightButtonOffersTheChoice)
{
    shell::Form1 &f = started();
    f.show();
    f.CiroChk->click();
    int presses = 0;
    QObject::connect(f.Command1, &QPushButton::clicked, f.Command1, [&presses] { ++presses; });
    QWidget &button = *f.CiroYazCmd;
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &down);
    EXPECT_TRUE(f.PopSip->isVisible());
    f.PopSip->hide();
    // The mouse's own context-menu request that follows the press opens nothing more; the keyboard's does.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&button, &byMouse);
    EXPECT_FALSE(f.PopSip->isVisible());
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&button, &byKey);
    EXPECT_TRUE(f.PopSip->isVisible());
    f.PopSip->hide();
    EXPECT_EQ(presses, 0);

    f.CiroYazCmd->click();
    EXPECT_EQ(presses, 1);
}

} // namespace
