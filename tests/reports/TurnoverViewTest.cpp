/*
 * Drives the turnover view of the main window against a journal database and three customers that
 * started() inserts. Clicking CiroChk points CariData at the journal and fills six total labels;
 * clicking it again brings the customers back, so the number of clicks decides which list a check
 * sees. totals() reads the labels, while listed() reruns whatever query CariData holds at that
 * moment. The expected sums follow from the days set on DTPicker1 or the DTPicker2 pair. The last
 * tests cover an unreadable journal, the stored print choice and the print button's menu.
 */
#include "ActivatedFixture.h"

#include "core/totals/TurnoverJournal.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "shell/ComboBox.h"
#include "shell/Label.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class TurnoverTest : public ActivatedFixture
{
public:
    QString journal() const { return dataFolder() + QStringLiteral("/Tablet.mdb"); }

    // Rows go in after start(), so the window is already up when they arrive and a test sees them
    // through the queries its clicks run.
    window::Form1 &started()
    {
        window::Form1 &f = start();
        sql(journal(), QString::fromUtf8(turnover::kJournal));
        // One customer per group: the default one, the wholesale one, and one whose name holds an
        // apostrophe. The doubled quote is SQL escaping, so the stored name equals the combo entry
        // added below.
        sql(dataFolder() + QStringLiteral("/Cari.mdb"),
            QStringLiteral("INSERT INTO CariKartlar (CariKod, Unvan, Gurup) VALUES ('A', 'Ayşe', 'Müşteri'), "
                           "('T', 'Toptancı', 'Toptan'), ('L', 'Ali', 'Ali''nin Grubu')"));
        f.GurupCombo->addItem(QStringLiteral("Ali'nin Grubu"));
        return f;
    }

    // Captions are compared as text, so the format counts too: a dot for thousands, a comma for
    // decimals, and a bare "0" for a kind without lines.
    static QStringList totals(window::Form1 &f)
    {
        QStringList shown;
        for (const int i : {2, 3, 4, 6, 8, 10})
            shown << f.Label9.at(i)->Caption();
        return shown;
    }

    // Database name, query and parameters come from CariData, so the result follows the view the
    // window is in. Order and duplicates are kept, which lets a one-element comparison prove that
    // exactly one row matched.
    static QStringList listed(window::Form1 &f, const char *field)
    {
        // The list's query run on its own: walking the bound list would run its row handlers.
        QStringList values;
        // Declared before the recordset so that it is destroyed after it.
        db::Database file(f.CariData->DatabaseName());
        const std::unique_ptr<db::Recordset> rows = file.OpenRecordset(f.CariData->RecordSource(),
                                                                       f.CariData->parameters());
        for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
            values << rows->value(QString::fromLatin1(field)).toString();
        return values;
    }
};

TEST_F(TurnoverTest, EnteringListsTheJournalFromTheDayAndShowsItsSixTotals)
{
    window::Form1 &f = started();
    // Set before the click, because entering takes its first day from this picker. The 13th holds
    // 111,00 and the 14th 7,00, which gives the 118,00 below.
    f.DTPicker1->setValue(QDate(2026, 12, 13));
    const int checkBoxLeft = f.CiroChk->x();
    f.CiroChk->click();

    EXPECT_TRUE(f.CiroFrm->isVisibleTo(&f));
    EXPECT_FALSE(f.Label5->isVisibleTo(&f));
    // The button's position is relative to its own parent, so it is mapped into the form before
    // the two are compared.
    EXPECT_LT(f.CiroChk->x(), f.CiroYazCmd->mapTo(&f, QPoint()).x());
    EXPECT_TRUE(f.CariData->DatabaseName().endsWith(QStringLiteral("Tablet.Mdb")));
    // The range pickers show today; the list and the totals cover the print panel's day onward.
    EXPECT_EQ(f.DTPicker2.at(0)->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(f.DTPicker2.at(1)->Value(), QDate(2026, 12, 14));
    EXPECT_EQ(totals(f), (QStringList{"118,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
    EXPECT_FALSE(listed(f, "Gurup").contains(QStringLiteral("Toptan")));
    EXPECT_EQ(listed(f, "DigerId").size(), 8);
    // The grid's columns change with the list: column 4 shows a journal field here, and column 0
    // is back on the customer name after leaving.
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
    window::Form1 &f = started();
    f.CiroChk->click();
    f.DTPicker2.at(1)->setValue(QDate(2026, 12, 13));
    EXPECT_EQ(f.DTPicker2.at(0)->Value(), QDate(2026, 12, 13)); // today was after the new end
    f.DTPicker2.at(0)->setValue(QDate(2026, 12, 1));
    EXPECT_EQ(totals(f), (QStringList{"1.111,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
    EXPECT_FALSE(listed(f, "DigerId").contains(QStringLiteral("3")));
    EXPECT_TRUE(listed(f, "DigerId").contains(QStringLiteral("11")));

    // The end stays fixed and the start gives way: the 20th lies after the 13th, so the start
    // becomes the 13th and that single day is counted.
    f.DTPicker2.at(0)->setValue(QDate(2026, 12, 20));
    EXPECT_EQ(f.DTPicker2.at(0)->Value(), QDate(2026, 12, 13));
    EXPECT_EQ(totals(f), (QStringList{"111,00", "20,00", "30,00", "40,00", "60,00", "9,00"}));
    // The end has to move first. With the end still on the 13th, a start on the 14th would be
    // pulled back to the 13th.
    f.DTPicker2.at(1)->setValue(QDate(2026, 12, 14));
    f.DTPicker2.at(0)->setValue(QDate(2026, 12, 14));
    // A kind without lines in the range reads "0".
    EXPECT_EQ(totals(f), (QStringList{"7,00", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(listed(f, "DigerId"), QStringList{QStringLiteral("3")});
}

TEST_F(TurnoverTest, AChosenGroupListsItsLinesWhateverItsName)
{
    window::Form1 &f = started();
    f.DTPicker1->setValue(QDate(2026, 12, 1));
    for (const char *group : {"Ali'nin Grubu", "Toptan"}) {
        SCOPED_TRACE(group);
        // Adds the group only when the combo lacks it, so the lookup below finds an index and no
        // entry is doubled.
        if (f.GurupCombo->findText(QString::fromUtf8(group)) < 0)
            f.GurupCombo->addItem(QString::fromUtf8(group));
        f.GurupCombo->setListIndex(f.GurupCombo->findText(QString::fromUtf8(group)));
        f.CiroChk->click();
        EXPECT_EQ(listed(f, "Gurup"), QStringList{QString::fromUtf8(group)});
        // The group of the list never narrows the totals, nor does it let the wholesale group in.
        EXPECT_EQ(f.Label9.at(2)->Caption(), QStringLiteral("1.118,00"));
        // Leaves the view again, so the next group also starts from the customer list.
        f.CiroChk->click();
        EXPECT_EQ(listed(f, "Gurup"), QStringList{QString::fromUtf8(group)}); // its customers, back in the list
    }
    EXPECT_TRUE(messages().shown().isEmpty());
}

TEST_F(TurnoverTest, AJournalThatCannotBeReadShowsOneBoxNamingItAndZeroTotals)
{
    window::Form1 &f = started();
    // A leftover amount, so that the "0" expected below proves the label was reset and not merely
    // untouched.
    f.Label9.at(2)->setCaption(QStringLiteral("5,00"));
    sql(journal(), QStringLiteral("DROP TABLE Datam"));
    // The answer has to be waiting before the click, since the box comes up while click() is still
    // running.
    messages().answer(ui::vbOK);
    f.CiroChk->click();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
    EXPECT_TRUE(messages().shown().at(0).prompt.contains(QStringLiteral("Tablet.Mdb")));
    EXPECT_EQ(totals(f), (QStringList{"0", "0", "0", "0", "0", "0"}));
}

TEST_F(TurnoverTest, ThePrintChoiceIsStoredAndComesBackAtTheNextStart)
{
    window::Form1 &f = started();
    f.CiroYaz.at(1)->trigger();
    EXPECT_EQ(f.CiroYazCmd->text(), QStringLiteral("Sipariş Yazdır"));
    EXPECT_FALSE(f.CiroYaz.at(0)->isChecked());
    EXPECT_TRUE(f.CiroYaz.at(1)->isChecked());
    EXPECT_EQ(setting(kExe, "CiroYaz", "CiroYaz"), QStringLiteral("1"));
    f.CiroYaz.at(1)->trigger(); // picking the checked entry again keeps it checked
    EXPECT_TRUE(f.CiroYaz.at(1)->isChecked());

    // A second start has to read the choice back from the stored setting; the checks from here on
    // use the new window.
    window::Form1 &again = start();
    EXPECT_TRUE(again.CiroYaz.at(1)->isChecked());
    EXPECT_EQ(again.CiroYazCmd->text(), QStringLiteral("Sipariş Yazdır"));
    again.CiroYaz.at(0)->trigger();
    EXPECT_EQ(setting(kExe, "CiroYaz", "CiroYaz"), QStringLiteral("0"));
}

TEST_F(TurnoverTest, ThePrintButtonPressesTheReportsButtonAndItsRightButtonOffersTheChoice)
{
    window::Form1 &f = started();
    // isVisible() below asks for real visibility, unlike isVisibleTo() in the other tests, so the
    // form is shown first.
    f.show();
    f.CiroChk->click();
    int presses = 0;
    // Counts clicks on the report's button itself, which shows whether CiroYazCmd passes its press
    // on.
    QObject::connect(f.Command1, &QPushButton::clicked, f.Command1, [&presses] { ++presses; });
    QWidget &button = *f.CiroYazCmd;
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&button, &down);
    EXPECT_TRUE(f.PopSip->isVisible());
    // Closed by hand so that the next event is judged from a hidden menu.
    f.PopSip->hide();
    // The mouse's own context-menu request that follows the press opens nothing more; the keyboard's does.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&button, &byMouse);
    EXPECT_FALSE(f.PopSip->isVisible());
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(2, 2), button.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&button, &byKey);
    EXPECT_TRUE(f.PopSip->isVisible());
    f.PopSip->hide();
    // Opening the menu by mouse or keyboard must not start a print.
    EXPECT_EQ(presses, 0);

    f.CiroYazCmd->click();
    EXPECT_EQ(presses, 1);
}

} // namespace
