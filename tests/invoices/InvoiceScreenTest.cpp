#include "invoices/InvoiceScreen.h"

#include "ActivatedFixture.h"
#include "FaultTrigger.h"
#include "FolderSnapshot.h"

#include "invoices/InvoiceButtons.h"
#include "invoices/InvoiceOptions.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ScriptedMessages.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "support/HostileNeighbours.h"
#include "support/PdfReading.h"
#include "support/PeakMemory.h"
#include "support/TestCupsServer.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>

using invoices::InvoiceScreen;

TEST(InvoiceNumber, FollowsTheStoredWidth)
{
    const struct
    {
        const char *stored;
        const char *next;
    } cases[] = {{"000000", "S000001"},   {"000041", "S000042"},  {"7", "S8"},        {"12", "S13"},
                 {"99", "S100"},          {"999999", "S1000000"}, {"12A", "S000001"}, {"", "S000001"},
                 {" 000041 ", "S000042"}, {"\t7\r\n", "S8"},      {" ", "S000001"},   {"0 41", "S000001"}};
    for (const auto &c : cases)
        EXPECT_EQ(InvoiceScreen::nextNumber(QString::fromLatin1(c.stored)), QString::fromLatin1(c.next)) << c.stored;
}

namespace {

// A started program on 13 December 2026 with the customers K1 "O'Neil Ltd." and K2 "Ayşe", products at 18 % and
// 8 %, the PDF printer "PDF-Fatura" as the invoice printer and a layout file in the data folder.
class InvoiceWindow : public ActivatedFixture
{
public:
    InvoiceWindow()
    {
        io::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(14, 5)));
        const QString folder = home().file(QStringLiteral("pdf"));
        QDir().mkpath(folder);
        io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), QStringLiteral("PDF-Fatura"),
                        folder);
        print::Printers::setSystemPrintersEnabled(false);
        print::Printers::resetSelection();
        print::Printer::instance().takeEnded();
    }
    ~InvoiceWindow() override
    {
        closeForm();
        print::Printers::resetSelection();
        io::Clock::reset();
    }

    QString file(const char *name) const { return dataFolder() + QLatin1Char('/') + QString::fromLatin1(name); }

    window::Form1 &open()
    {
        start();
        sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Adres1, Adres2, VergiDa, VergiNo, Email, Borc) "
                              "VALUES ('K1', 'O''Neil Ltd.', 'Cadde 1', 'İzmir', 'Konak', '123', 'a@b.c', 200), "
                              "('K2', 'Ayşe', '', '', '', '', '', 0)");
        sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Kdv, Birim, Fiyat) VALUES "
                              "('P1', 'Elma', 18, 'KG', 2.5), ('P2', 'Ekmek', 8, 'AD', 10)");
        sql(file("Fatura.mdb"), "INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES ('P1', 10, 4)");
        writeLayout(98);
        shell::OptionSettings().saveText(QStringLiteral("Size"), QStringLiteral("Prnn"), QStringLiteral("PDF-Fatura"));
        shell::OptionSettings().saveText(QStringLiteral("Size"), QStringLiteral("FatNo"), QStringLiteral("000123"));
        window = &start();
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // Top 100 + 10k pixels and left 20 for every position k, after the four leading values.
    void writeLayout(int values)
    {
        QStringList numbers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        for (int k = 0; numbers.size() < values; ++k)
            numbers << QString::number(100 + 10 * k) << QStringLiteral("20");
        QFile layout(file("FatSatir.Dat"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        layout.write(numbers.mid(0, values).join(QLatin1Char(',')).toUtf8());
    }
    // Some 18 MB of values, written a piece at a time.
    void writeLargeLayout()
    {
        QFile layout(file("FatSatir.Dat"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
        const QByteArray values = QByteArray("100,20,").repeated(1 << 16);
        for (int i = 0; i < 40; ++i)
            layout.write(values);
    }
    void line(const char *cari, const char *stok, double miktar, double fiyat, const char *day = "2026-12-13",
              const char *durum = "Satış")
    {
        sql(file("Tablet.mdb"),
            QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Tarih, CariKod, Fiyat, Miktar, Tutar, Durum, Sec, "
                           "Aciklama) VALUES ('1%1', '%2', '%7 09:%1:00', '%3', %4, %5, %6, '%8', '', '')")
                .arg(++m_lines, 2, 10, QLatin1Char('0'))
                .arg(QLatin1String(stok), QLatin1String(cari))
                .arg(fiyat)
                .arg(miktar)
                .arg(fiyat * miktar)
                .arg(QLatin1String(day), QString::fromUtf8(durum)));
    }
    void choose(const char *code)
    {
        window->BusyState = 100;
        ASSERT_TRUE(window->CariData->Recordset()->FindFirst(QStringLiteral("CariKod='%1'").arg(QLatin1String(code))));
        window->BusyState = 0;
    }
    // The Sec marks of the listed lines, one character each ("X" or ".").
    QString marks() const
    {
        const auto rows = window->HareketData->Recordset();
        QString out;
        for (int i = 0; i < rows->positionCount(); ++i)
            out += rows->valueAt(i, rows->fieldIndex(QStringLiteral("Sec"))).toString() == u"X" ? u'X' : u'.';
        return out;
    }
    QString text(const char *f, const char *query) const
    {
        return sqlValue(file(f), QString::fromUtf8(query)).toString();
    }
    QString fatNo() const { return shell::OptionSettings().text(QStringLiteral("Size"), QStringLiteral("FatNo")); }
    std::vector<print::PrintedText> printed()
    {
        std::vector<print::PrintedDocument> docs = print::Printer::instance().takeEnded();
        return docs.empty() ? std::vector<print::PrintedText>{} : docs.back().pages.at(0).texts;
    }
    static const print::PrintedText *find(const std::vector<print::PrintedText> &texts, const QString &text)
    {
        for (const auto &t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }

    window::Form1 *window = nullptr;

private:
    int m_lines = 0;
};

TEST_F(InvoiceWindow, OpensWithTheFirstLinesTickedUpToTheLimit)
{
    window::Form1 &f = open();
    for (int i = 0; i < 20; ++i)
        line("K1", i == 0 ? "P1" : "P2", i == 0 ? 8 : 1, 10);
    line("K1", "P1", 1, 10, "2026-12-13", "İade");
    line("K2", "P1", 1, 10);
    line("K1", "P1", 1, 10, "2026-12-12");
    choose("K1");
    f.Command4->click();

    EXPECT_TRUE(f.FatFrame->isVisible());
    EXPECT_EQ(f.Fat.at(0)->text(), QStringLiteral("S000124"));
    EXPECT_EQ(f.Fat.at(1)->text(), QStringLiteral("O'Neil Ltd."));
    EXPECT_EQ(f.Fat.at(3)->text(), QStringLiteral("İzmir"));
    EXPECT_EQ(f.Fat.at(9)->text(), QStringLiteral("a@b.c"));
    EXPECT_EQ(marks(), QString(15, u'X') + QString(5, u'.'));
    // 10 in, 4 out, 8 asked: 2 short; a product without totals shows its quantity.
    EXPECT_EQ(text("Tablet.mdb", "SELECT group_concat(Eksik, ',') FROM (SELECT Eksik FROM Datam WHERE CariKod='K1' "
                                 "AND Durum='Satış' AND Tarih>='2026-12-13' ORDER BY Tarih LIMIT 3)"),
              QStringLiteral("-2.0,1.0,1.0"));
    EXPECT_TRUE(f.FatCmd.at(1)->isEnabled());
    EXPECT_TRUE(messages().shown().isEmpty());

    // A 16th tick is one too many; unticking it allows printing again.
    f.HareketData->Recordset()->SetAbsolutePosition(15);
    messages().answer(ui::vbOK);
    f.invoiceScreen().FatGrid_DblClick();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).prompt, QStringLiteral("1 Satır Fazla\nFaturaya Sığmaz..!"));
    EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
    EXPECT_FALSE(f.FatCmd.at(1)->isEnabled());
    f.HareketData->Recordset()->SetAbsolutePosition(15);
    f.invoiceScreen().FatGrid_DblClick();
    EXPECT_TRUE(f.FatCmd.at(1)->isEnabled());
    EXPECT_EQ(marks(), QString(15, u'X') + QString(5, u'.'));

    // "Düz Fatura" lists invoiced lines too; the date picker's focus lists the open ones again.
    sql(file("Tablet.mdb"), "UPDATE Datam SET Aciklama='FatNo S1' WHERE DigerId='101'");
    f.FatDuzChk->setChecked(true);
    EXPECT_EQ(marks().size(), 20);
    f.FatDuzChk->setChecked(false);
    EXPECT_EQ(marks().size(), 19);
}

// The ticks of one opening are written together: a write refused at any of them leaves no line ticked, says why,
// and still shows the day's lines from the first, so that a later opening ticks them all.
TEST_F(InvoiceWindow, OpeningTicksAllOrNothing)
{
    window::Form1 &f = open();
    for (int i = 0; i < 20; ++i)
        line("K1", "P1", 1, 10);
    choose("K1");
    for (const int failing : {1, 8, 15}) {
        // Refuses the tick that would follow failing - 1 ticked lines.
        sql(file("Tablet.mdb"), QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON Datam WHEN (SELECT count(*) "
                                               "FROM Datam WHERE Sec='X') >= %1 BEGIN SELECT RAISE(ABORT, "
                                               "'injected fault'); END")
                                    .arg(failing - 1));
        const FolderSnapshot before(dataFolder());
        messages().answer(ui::vbOK);
        f.Command4->click();
        ASSERT_EQ(messages().shown().size(), 1) << failing;
        EXPECT_TRUE(messages().shown().at(0).prompt.startsWith(QStringLiteral("Satırlar İşaretlenemedi\n")));
        EXPECT_TRUE(messages().shown().at(0).prompt.contains(QStringLiteral("injected fault")));
        EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
        EXPECT_EQ(FolderSnapshot(dataFolder()).firstDifference(before), QString()) << failing;
        EXPECT_EQ(marks(), QString(20, u'.')) << failing;
        EXPECT_TRUE(f.FatFrame->isVisible());
        EXPECT_EQ(f.HareketData->Recordset()->AbsolutePosition(), 0);
        sql(file("Tablet.mdb"), QStringLiteral("DROP TRIGGER fault"));
        messages().clearShown();
    }
    f.Command4->click();
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(marks(), QString(15, u'X') + QString(5, u'.'));
    EXPECT_EQ(text("Tablet.mdb", "SELECT count(*) FROM Datam WHERE Sec='X'"), QStringLiteral("15"));
}

// The three-line invoice end to end: recorded, numbered, printed at the layout's places, gone from the next view.
TEST_F(InvoiceWindow, PrintRecordsStoresTheNumberAndPrints)
{
    window::Form1 &f = open();
    line("K1", "P1", 3, 10);
    line("K1", "P2", 2, 25);
    line("K1", "P1", 1, 40);
    choose("K1");
    f.Command4->click();
    f.FatCmd.at(1)->click();

    EXPECT_TRUE(messages().shown().isEmpty()) << messages().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fatNo(), QStringLiteral("000124"));
    EXPECT_EQ(text("Fatura.mdb", "SELECT FaturaNo || '|' || FatCari || '|' || FatTop || '|' || Toplam FROM Faturalar"),
              QStringLiteral("S000124|K1|120.0|136.6"));
    EXPECT_EQ(text("Fatura.mdb", "SELECT count(*) FROM FatHareket WHERE FatHarNo='S000124'"), QStringLiteral("3"));
    EXPECT_EQ(text("Tablet.mdb", "SELECT group_concat(Aciklama, ',') FROM Datam"),
              QStringLiteral("FatNo S000124,FatNo S000124,FatNo S000124"));
    EXPECT_DOUBLE_EQ(f.VatTotals[0][0], 18);
    EXPECT_DOUBLE_EQ(f.VatTotals[1][0], 8);

    const auto texts = printed();
    const print::PrintedText *title = find(texts, QStringLiteral("O'Neil Ltd."));
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->x, 20 * 15);
    EXPECT_DOUBLE_EQ(title->y, (100 + 10) * 15);
    ASSERT_NE(find(texts, QStringLiteral("13.12.2026")), nullptr);
    const print::PrintedText *gross = find(texts, QStringLiteral("136,60"));
    ASSERT_NE(gross, nullptr);
    EXPECT_NEAR(gross->x + gross->width, 20 * 15 + 7425 - 30, 1);
    EXPECT_NE(find(texts, QStringLiteral("Yüzotuzaltı TL. Altmış Kr.")), nullptr);
    EXPECT_NE(find(texts, QStringLiteral("16,60")), nullptr); // two rates: the VAT total row

    // Reopened, the invoiced lines are gone and the next number is proposed.
    f.Command4->click();
    EXPECT_EQ(marks(), QString());
    EXPECT_EQ(f.Fat.at(0)->text(), QStringLiteral("S000125"));
    EXPECT_FALSE(f.FatCmd.at(1)->isEnabled());
}

// The customer the screen was opened for keeps the invoice, whatever the title box and the customer list say.
TEST_F(InvoiceWindow, InvoiceStaysOnItsCustomer)
{
    window::Form1 &f = open();
    line("K2", "P1", 1, 10);
    choose("K2");
    f.Command4->click();
    f.Fat.at(1)->setText(QStringLiteral("O'Neil Ltd."));
    f.Fat.at(2)->setText(QStringLiteral("Yeni Adres"));
    choose("K1");
    f.FatCmd.at(1)->click();
    EXPECT_EQ(text("Fatura.mdb", "SELECT FatCari || '|' || Unvan FROM Faturalar"), QStringLiteral("K2|Ayşe"));
    f.FatCmd.at(0)->click();
    EXPECT_FALSE(f.FatFrame->isVisible());
    EXPECT_EQ(text("Cari.mdb", "SELECT Adres1 FROM CariKartlar WHERE CariKod='K2'"), QStringLiteral("Yeni Adres"));
    EXPECT_EQ(text("Cari.mdb", "SELECT Adres1 FROM CariKartlar WHERE CariKod='K1'"), QStringLiteral("Cadde 1"));
    EXPECT_EQ(f.BusyState, 0);
}

// After a change of day a tick and "Yazdır" record that line.
TEST_F(InvoiceWindow, ChangeOfDayThenTickRecordsThatLine)
{
    window::Form1 &f = open();
    line("K1", "P1", 1, 10, "2026-12-12");
    choose("K1");
    f.Command4->click();
    f.FatDTPicker->setValue(QDate(2026, 12, 12));
    ASSERT_EQ(marks(), QStringLiteral("."));
    f.invoiceScreen().FatGrid_DblClick();
    f.FatCmd.at(1)->click();
    EXPECT_EQ(text("Tablet.mdb", "SELECT Aciklama FROM Datam"), QStringLiteral("FatNo S000124"));
}

struct Refusal
{
    const char *name;
    const char *message;
};

void PrintTo(const Refusal &c, std::ostream *os)
{
    *os << c.name;
}

class InvoiceRefusals : public InvoiceWindow, public ::testing::WithParamInterface<Refusal>
{
protected:
    void TearDown() override { reportPeakIfAsked(); }
};

// Refused before anything is written: every file and the stored number stay as they were.
TEST_P(InvoiceRefusals, LeaveFilesAndNumber)
{
    const Refusal c = GetParam();
    window::Form1 &f = open();
    line("K1", "P1", 1, 10);
    choose("K1");
    f.Command4->click();
    const QString name = QString::fromUtf8(c.name);
    if (name == u"LayoutMissing")
        QFile::remove(file("FatSatir.Dat"));
    else if (name == u"LayoutShort")
        writeLayout(64);
    else if (name == u"LayoutLargerThanTheProgramsRead")
        writeLargeLayout();
    else if (name == u"NumberWithLetter")
        f.Fat.at(0)->setText(QStringLiteral("S12A"));
    // What is no regular file under the layout's name is not read (nor waited on, nor read where a link leads, to a
    // good layout): it is refused as a layout that cannot be read.
    for (const support::Stranger &stranger : support::kStrangers) {
        if (name != QStringLiteral("LayoutIs") + QLatin1String(stranger.name))
            continue;
        QFile layout(file("FatSatir.Dat"));
        ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
        const QByteArray good = layout.readAll();
        layout.close();
        ASSERT_TRUE(layout.remove());
        support::plantStranger(stranger, file("FatSatir.Dat"));
        QFile target(support::linkTarget(file("FatSatir.Dat")));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(good);
    }
    const FolderSnapshot before(dataFolder());
    messages().answer(ui::vbOK);
    f.FatCmd.at(1)->click();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).prompt, QString::fromUtf8(c.message));
    EXPECT_EQ(FolderSnapshot(dataFolder()).firstDifference(before), QString());
    EXPECT_EQ(fatNo(), QStringLiteral("000123"));
    EXPECT_TRUE(printed().empty());
}

INSTANTIATE_TEST_SUITE_P(Invoices, InvoiceRefusals,
                         ::testing::Values(Refusal{"LayoutMissing", "Fatura Satır Bilgileri Yok"},
                                           Refusal{"LayoutShort", "Fatura Satır Bilgileri Hatalı"},
                                           Refusal{"LayoutLargerThanTheProgramsRead",
                                                   "FatSatir.Dat Dosyası Çok Büyük, Kullanılmadı"},
                                           Refusal{"NumberWithLetter", "Fatura No Hatalı"},
                                           Refusal{"LayoutIsAFifo", "Fatura Satır Bilgileri Hatalı"},
                                           Refusal{"LayoutIsALink", "Fatura Satır Bilgileri Hatalı"},
                                           Refusal{"LayoutIsAFolder", "Fatura Satır Bilgileri Hatalı"}),
                         support::CaseNamed());

// A layout file of millions of values (read whole, some 400 MB of them) is not read: the print stays within the
// programs' memory. The refusal above, in a process of its own, its peak measured.
TEST(InvoiceLayoutMemory, ALayoutFileLargerThanTheProgramsReadStaysWithinTheProgramsMemory)
{
    expectWithinTheProgramsMemory(
        QStringLiteral("Invoices/InvoiceRefusals.LeaveFilesAndNumber/LayoutLargerThanTheProgramsRead"));
}

TEST_F(InvoiceWindow, PrintOptionsAreStored)
{
    window::Form1 &f = open();
    const shell::OptionSettings settings;
    f.invoiceOptions().MnPop_Click(5);
    EXPECT_EQ(settings.text(QStringLiteral("Size"), QStringLiteral("FatStr")), QStringLiteral("0000010000"));
    f.MnPop.at(5)->trigger();
    EXPECT_EQ(settings.text(QStringLiteral("Size"), QStringLiteral("FatStr")), QStringLiteral("0000000000"));

    for (const char *answer : {"abc", ""}) {
        messages().answerText(QString::fromUtf8(answer));
        f.invoiceOptions().MnPop_Click(11);
        EXPECT_FLOAT_EQ(f.InvoiceLineLimit, 15) << answer;
    }
    messages().answerText(QStringLiteral("20"));
    f.invoiceOptions().MnPop_Click(11);
    EXPECT_FLOAT_EQ(f.InvoiceLineLimit, 20);
    EXPECT_EQ(settings.text(QStringLiteral("Size"), QStringLiteral("SatırSay")), QStringLiteral("20"));

    // One VAT click: amounts include VAT, so 118 at 18 % records a VAT of 18.
    f.invoiceOptions().MnPop_Click(13);
    EXPECT_EQ(f.MnPop.at(13)->text(), QStringLiteral("Kdv Dahil"));
    EXPECT_EQ(settings.text(QStringLiteral("Size"), QStringLiteral("Kdv")), QStringLiteral("Dahil"));
    line("K1", "P1", 1, 118);
    choose("K1");
    f.Command4->click();
    f.FatCmd.at(1)->click();
    EXPECT_EQ(text("Fatura.mdb", "SELECT FatKdvTut || '|' || Toplam FROM Faturalar"), QStringLiteral("18.0|118.0"));
}

TEST_F(InvoiceWindow, CalculatorAndInStockList)
{
    window::Form1 &f = open();
    f.Fat.at(8)->setText(QStringLiteral("2,5"));
    f.Fat.at(7)->setText(QStringLiteral("4"));
    EXPECT_EQ(f.Fat.at(6)->text(), QStringLiteral("10,00"));
    for (const char *quantity : {"abc", "", "0"}) {
        f.Fat.at(6)->setText(QStringLiteral("7"));
        f.Fat.at(7)->setText(QString::fromUtf8(quantity));
        EXPECT_EQ(f.Fat.at(6)->text(), QStringLiteral("7")) << quantity;
    }
    // In a price format with a unit each box reads what the other was given.
    f.PriceFormat = QStringLiteral("#,##0.00 TL");
    f.Fat.at(7)->setText(QStringLiteral("4"));
    f.Fat.at(6)->setText(QStringLiteral("5.000,00 TL"));
    EXPECT_EQ(f.Fat.at(8)->text(), QStringLiteral("1.250,00 TL"));
    f.Fat.at(7)->setText(QStringLiteral("2"));
    EXPECT_EQ(f.Fat.at(6)->text(), QStringLiteral("2.500,00 TL"));
    f.NakitCmd->click();
    EXPECT_EQ(f.NakitCmd->text(), QStringLiteral("Nakit"));
    f.NakitCmd->click();
    EXPECT_EQ(f.NakitCmd->text(), QStringLiteral("Cari Hesap"));
}

// A press and release of one mouse button, as a finger or the pointer gives it.
void tap(QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
}

void tapHeader(window::Form1 &f, int column)
{
    QHeaderView *header = f.FatGrid->horizontalHeader();
    tap(header->viewport(),
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// The Seç header ticks every listed line when the first is unticked and unticks them all otherwise, past the
// line limit too, with no message and "Yazdır" left as it was; other headers do nothing.
TEST_F(InvoiceWindow, HeaderTapOnSecTicksOrUnticksEveryLine)
{
    window::Form1 &f = open();
    for (int i = 0; i < 17; ++i)
        line("K1", "P2", 1, 10);
    choose("K1");
    f.Command4->click();
    ASSERT_EQ(marks(), QString(15, u'X') + QString(2, u'.'));

    tapHeader(f, 3);
    EXPECT_EQ(marks(), QString(15, u'X') + QString(2, u'.'));
    tapHeader(f, 4);
    EXPECT_EQ(marks(), QString(17, u'.'));
    f.FatCmd.at(1)->setEnabled(false);
    tapHeader(f, 4);
    EXPECT_EQ(marks(), QString(17, u'X'));
    EXPECT_FALSE(f.FatCmd.at(1)->isEnabled());
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_EQ(text("Tablet.mdb", "SELECT count(*) FROM Datam WHERE Sec='X'"), QStringLiteral("17"));
    EXPECT_EQ(text("Tablet.mdb", "SELECT count(*) FROM Datam WHERE Secc='X'"), QStringLiteral("0"));
}

// After a change of day the list holds the open lines only: the header tap refreshes it first (a line ticked
// meanwhile drops out), ticks what is then listed, and its closing refresh leaves the list empty.
TEST_F(InvoiceWindow, HeaderTapAfterChangeOfDayTicksTheOpenLines)
{
    window::Form1 &f = open();
    line("K1", "P1", 1, 10, "2026-12-12");
    line("K1", "P2", 1, 10, "2026-12-12");
    choose("K1");
    f.Command4->click();
    tapHeader(f, 4); // an empty list: nothing to do
    EXPECT_EQ(marks(), QString());
    f.FatDTPicker->setValue(QDate(2026, 12, 12));
    ASSERT_EQ(marks(), QStringLiteral(".."));
    f.invoiceScreen().FatGrid_DblClick();
    ASSERT_EQ(marks(), QStringLiteral("X."));
    tapHeader(f, 4);
    EXPECT_EQ(marks(), QString());
    EXPECT_EQ(text("Tablet.mdb", "SELECT group_concat(Sec, ',') FROM Datam"), QStringLiteral("X,X"));
}

// Picking a product of the in-stock list writes its list price, found by its code, and hands the quantity box
// the focus with its text selected; a product whose card has gone leaves the price as it was.
TEST_F(InvoiceWindow, InStockPickWritesThePriceOfTheCard)
{
    window::Form1 &f = open();
    sql(file("Stok.mdb"), "INSERT INTO StokKartlar (StokKod, StokAdi, Kdv, Fiyat) VALUES ('P''3', 'Çay', 18, 7.25)");
    sql(file("Fatura.mdb"), "INSERT INTO GirenCikan (StokKod, Giren, Cikan) VALUES ('P''3', 5, 0), ('P9', 5, 0)");
    choose("K1");
    f.Command4->click();
    f.Check1->click();
    ASSERT_TRUE(f.StkFrame->isVisible());
    f.List2->addItem(QStringLiteral("P9\tSilinmiş"));

    const struct
    {
        const char *code;
        const char *price;
    } cases[] = {{"P1", "2,50"}, {"P'3", "7,25"}, {"P9", "7,25"}};
    f.Fat.at(7)->setText(QStringLiteral("3"));
    for (const auto &c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const auto items = f.List2->findItems(code + QLatin1Char('\t'), Qt::MatchStartsWith);
        ASSERT_EQ(items.size(), 1) << c.code;
        f.setFocus();
        tap(f.List2->viewport(), f.List2->visualItemRect(items.at(0)).center());
        EXPECT_EQ(f.Fat.at(8)->text(), QString::fromUtf8(c.price)) << c.code;
        if (code != u"P9") {
            EXPECT_EQ(QApplication::focusWidget(), f.Fat.at(7)) << c.code;
            EXPECT_EQ(f.Fat.at(7)->selectedText(), QStringLiteral("3")) << c.code;
        }
    }
    // Setting the price recomputes nothing; the next quantity does.
    EXPECT_EQ(f.Fat.at(6)->text(), QString());
    f.Fat.at(7)->setText(QStringLiteral("2"));
    EXPECT_EQ(f.Fat.at(6)->text(), QStringLiteral("14,50"));
}

// A box that gets the focus, by a tap or by the tab key, has its whole text selected.
TEST_F(InvoiceWindow, BoxSelectsItsTextOnFocus)
{
    window::Form1 &f = open();
    choose("K1");
    f.Command4->click();
    // The platform gives a tapped box the focus before the press reaches it.
    f.Fat.at(1)->setFocus(Qt::MouseFocusReason);
    tap(f.Fat.at(1), QPoint(2, f.Fat.at(1)->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), f.Fat.at(1));
    EXPECT_EQ(f.Fat.at(1)->selectedText(), QStringLiteral("O'Neil Ltd."));
    f.Fat.at(3)->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(f.Fat.at(3)->selectedText(), QStringLiteral("İzmir"));
}

// The right button on the invoice frame opens the print options; the left button does nothing.
TEST_F(InvoiceWindow, RightPressOnTheFrameOpensThePrintOptions)
{
    window::Form1 &f = open();
    choose("K1");
    f.Command4->click();
    // A spot of the frame's own surface, between its controls.
    QPoint corner(-1, -1);
    for (int y = f.FatFrame->height() - 2; y > 0 && corner.x() < 0; y -= 3)
        for (int x = 2; x < f.FatFrame->width() && corner.x() < 0; x += 3)
            if (!f.FatFrame->childAt(QPoint(x, y)))
                corner = QPoint(x, y);
    ASSERT_GE(corner.x(), 0);
    tap(f.FatFrame, corner, Qt::LeftButton);
    EXPECT_FALSE(f.FatPop->isVisible());
    tap(f.FatFrame, corner, Qt::RightButton);
    EXPECT_TRUE(f.FatPop->isVisible());
    f.FatPop->close();
}

// "Düz Fatura" prints the recorded invoice of the number box again, without VAT rows, and writes nothing; a number
// with no invoice is reported.
TEST_F(InvoiceWindow, PlainInvoicePrintsTheRecordedOneAgain)
{
    window::Form1 &f = open();
    line("K1", "P1", 3, 10);
    line("K1", "P2", 2, 25);
    choose("K1");
    f.Command4->click();
    f.FatCmd.at(1)->click();
    ASSERT_EQ(fatNo(), QStringLiteral("000124"));
    // VAT of 5,40 at 18 % and 4,00 at 8 %: the recorded print shows the rows and their total.
    ASSERT_NE(find(printed(), QStringLiteral("9,40")), nullptr);

    f.FatDuzChk->setChecked(true);
    ASSERT_EQ(marks(), QStringLiteral("XX"));
    const FolderSnapshot before(dataFolder());
    f.Fat.at(0)->setText(QStringLiteral("S000124"));
    f.FatCmd.at(1)->click();
    EXPECT_TRUE(messages().shown().isEmpty()) << messages().prompts().join(QLatin1Char('|')).toStdString();
    const auto texts = printed();
    EXPECT_NE(find(texts, QStringLiteral("Elma")), nullptr);
    EXPECT_NE(find(texts, QStringLiteral("Ekmek")), nullptr);
    EXPECT_NE(find(texts, QStringLiteral("80,00")), nullptr); // the recorded line total
    for (const char *vat : {"5,40", "4,00", "9,40"})
        EXPECT_EQ(find(texts, QString::fromUtf8(vat)), nullptr) << vat;
    EXPECT_EQ(FolderSnapshot(dataFolder()).firstDifference(before), QString());
    EXPECT_EQ(fatNo(), QStringLiteral("000124"));
    EXPECT_FALSE(f.FatDuzChk->isChecked());

    f.FatDuzChk->setChecked(true);
    f.Fat.at(0)->setText(QStringLiteral("S000999"));
    messages().answer(ui::vbOK);
    f.FatCmd.at(1)->click();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().at(0).prompt, QStringLiteral("Fatura Bulunamadı"));
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(FolderSnapshot(dataFolder()).firstDifference(before), QString());
    EXPECT_EQ(fatNo(), QStringLiteral("000124"));
}

class CustomerListDuringRecording : public InvoiceWindow, public ::testing::WithParamInterface<bool>
{
};

// The customer list visits the VAT account's card while the invoice posts to it and then comes back to its own
// record source and the invoice's customer, also when the recording fails.
TEST_P(CustomerListDuringRecording, ComesBackToTheInvoicesCustomer)
{
    const bool failing = GetParam();
    window::Form1 &f = open();
    sql(file("Cari.mdb"), "DELETE FROM CariKartlar WHERE CariKod='=110'");
    sql(file("Cari.mdb"), "INSERT INTO CariKartlar (CariKod, Unvan, Borc, Alacak, Bakiye, Hesap) "
                          "VALUES ('=110', 'KDV', 50, 80, 30, 'Alacak')");
    line("K1", "P1", 1, 100);
    choose("K1");
    f.Command4->click();
    if (failing)
        sql(file("Cari.mdb"), faultTrigger("INSERT", "CariHareket"));
    const QString source = f.CariData->RecordSource();
    QStringList visited;
    QObject::connect(f.CariData, &db::DataControl::reposition, f.CariData, [&f, &visited] {
        const auto card = f.CariData->Recordset();
        if (!card->Eof() && !card->Bof())
            visited << card->value(QStringLiteral("CariKod")).toString();
    });
    if (failing)
        messages().answer(ui::vbOK);
    f.FatCmd.at(1)->click();

    EXPECT_TRUE(visited.contains(QStringLiteral("=110"))) << visited.join(u',').toStdString();
    EXPECT_EQ(f.CariData->RecordSource(), source);
    EXPECT_EQ(f.CariData->Recordset()->value(QStringLiteral("CariKod")).toString(), QStringLiteral("K1"));
    EXPECT_EQ(text("Cari.mdb", "SELECT Borc || '|' || Bakiye || '|' || Hesap FROM CariKartlar "
                               "WHERE CariKod='=110'"),
              failing ? QStringLiteral("50.0|30.0|Alacak") : QStringLiteral("68.0|12.0|Alacak"));
    if (failing) {
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_TRUE(messages().shown().at(0).prompt.startsWith(u"Fatura Kaydedilemedi"));
    } else {
        EXPECT_TRUE(messages().shown().isEmpty());
        EXPECT_EQ(f.BusyState, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Invoices, CustomerListDuringRecording, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Failing" : "Recorded");
                         });

// An invoice on a real print system: the invoice printer is the queue of a private CUPS scheduler, whose CUPS-PDF
// backend writes what the print system made of the job. The layout is a form's: the header, the line columns and the
// totals block each in a place of their own.
class InvoiceOnCups : public InvoiceWindow
{
protected:
    void SetUp() override
    {
        if (const QString why = TestCupsServer::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_cups.emplace(QStringLiteral("Fatura-Yazici"));
        print::Printers::setSystemPrintersEnabled(true);
    }
    void TearDown() override { print::Printers::setSystemPrintersEnabled(false); }

    // Positions k → top and left in pixels; the others at the corner, where nothing of this invoice goes.
    void writeFormLayout(const std::map<int, std::pair<int, int>> &places)
    {
        QStringList numbers = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        for (int k = 0; k < 47; ++k) {
            const auto place = places.find(k);
            const std::pair<int, int> at = place == places.end() ? std::pair(0, 0) : place->second;
            numbers << QString::number(at.first) << QString::number(at.second);
        }
        QFile layout(file("FatSatir.Dat"));
        ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
        layout.write(numbers.join(QLatin1Char(',')).toUtf8());
    }

    std::optional<TestCupsServer> m_cups;
};

TEST_F(InvoiceOnCups, InvoicePrintsThroughTheQueue)
{
    window::Form1 &f = open();
    writeFormLayout({{0, {40, 560}},   {25, {40, 680}},  {1, {80, 40}},    {2, {100, 40}},   {3, {120, 40}},
                     {4, {140, 40}},   {5, {140, 300}},  {24, {200, 0}},   {12, {200, 40}},  {42, {200, -235}},
                     {38, {200, 280}}, {13, {200, 0}},   {14, {200, 100}}, {15, {200, 200}}, {6, {200, 200}},
                     {17, {200, 480}}, {10, {200, 200}}, {11, {200, 200}}, {16, {320, 40}},  {31, {350, 40}}});
    shell::OptionSettings().saveText(QStringLiteral("Size"), QStringLiteral("Prnn"), m_cups->queue());
    for (int i = 0; i < 10; ++i)
        f.MnPop.at(i)->setChecked(true);
    line("K1", "P1", 3, 10);
    line("K1", "P2", 2, 25);
    choose("K1");
    f.Command4->click();
    f.FatCmd.at(1)->click();
    EXPECT_TRUE(messages().shown().isEmpty()) << messages().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fatNo(), QStringLiteral("000124"));

    const std::vector<print::PrintedDocument> ended = print::Printer::instance().takeEnded();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front().textView().first(), QStringLiteral("--- page 1 (Fatura-Yazici, A4, Portrait) ---"));
    EXPECT_TRUE(QDir(home().file(QStringLiteral("pdf"))).isEmpty());
    const QStringList written = m_cups->waitForPdfs();
    ASSERT_EQ(written.size(), 1) << written.join(u',').toStdString() << m_cups->log().toStdString();
    const QString pdf = QDir(m_cups->outputFolder()).filePath(written.first());

    // The page as the queue wrote it, line by line, is the page the program printed.
    // The blank lines that keep the room of the invoice lines show nothing, on paper or in the text.
    print::PrintedDocument shown = ended.front();
    for (print::PrintedPage &page : shown.pages)
        std::erase_if(page.texts, [](const print::PrintedText &t) { return t.text.trimmed().isEmpty(); });
    const std::vector<std::string> read = latin1Text(pdfLines(pdf));
    EXPECT_EQ(read, latin1Text(pageLines(shown.textView())));
    for (const char *shown :
         {"O'NeilLtd.", "zmir", "Konak123", "Elma18KG310,0030,00", "Ekmek8AD225,0050,00", "GenelToplam...:89,40"})
        EXPECT_THAT(read, ::testing::Contains(shown));
}

} // namespace

namespace {

enum class Outcome { Refused, Recorded, PrintFailed, Reprinted };

struct ListCase
{
    const char *name;
    Outcome outcome;
    const char *message; // the start of the one message shown, or nullptr for none
    const char *listed;  // the product codes the list holds afterwards, in its order
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class InvoiceListAfterPrint : public InvoiceWindow, public ::testing::WithParamInterface<ListCase>
{
};

// Whatever "Yazdır" ends in, the screen's list is still the day's uninvoiced sales lines of its customer, oldest
// first: the customer list's visits to the VAT account's card and back never swap in the customer's whole journal.
TEST_P(InvoiceListAfterPrint, HoldsTheDaysOpenSalesLinesOfItsCustomer)
{
    const ListCase c = GetParam();
    window::Form1 &f = open();
    line("K1", "P1", 3, 10);
    line("K1", "P9", 1, 5); // no product card
    line("K1", "P2", 2, 25);
    line("K1", "P1", 1, 10);
    sql(file("Tablet.mdb"), "UPDATE Datam SET Aciklama='FatNo S000007' WHERE DigerId='104'");
    line("K1", "", 0, 0, "2026-12-13", "Nakit");
    line("K1", "P1", 1, 10, "2026-12-13", "İade");
    line("K1", "P2", 1, 10, "2026-12-12");
    line("K2", "P1", 1, 10);
    choose("K1");
    f.Command4->click();
    ASSERT_EQ(marks(), QStringLiteral("XXX"));
    if (c.outcome != Outcome::Refused) {
        // P9 unticked, the other two lines are the invoice.
        f.HareketData->Recordset()->SetAbsolutePosition(1);
        f.invoiceScreen().FatGrid_DblClick();
    }
    if (c.outcome == Outcome::PrintFailed) {
        ASSERT_TRUE(QDir(home().file(QStringLiteral("pdf"))).removeRecursively());
    }
    if (c.outcome == Outcome::Reprinted) {
        f.FatCmd.at(1)->click();
        ASSERT_EQ(fatNo(), QStringLiteral("000124"));
        f.FatDuzChk->setChecked(true);
        f.Fat.at(0)->setText(QStringLiteral("S000124"));
    }
    if (c.message)
        messages().answer(ui::vbOK);
    f.FatCmd.at(1)->click();

    if (c.message) {
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_TRUE(messages().shown().at(0).prompt.startsWith(QString::fromUtf8(c.message)))
            << messages().shown().at(0).prompt.toStdString();
    } else {
        EXPECT_TRUE(messages().shown().isEmpty()) << messages().prompts().join(QLatin1Char('|')).toStdString();
    }
    const auto rows = f.HareketData->Recordset();
    QStringList listed;
    std::string previous;
    for (int i = 0; i < rows->positionCount(); ++i) {
        const auto field = [&rows, i](const char *name) {
            return rows->valueAt(i, rows->fieldIndex(QString::fromLatin1(name))).toString().toStdString();
        };
        EXPECT_EQ(field("CariKod"), "K1");
        EXPECT_EQ(field("Durum"), "Satış");
        EXPECT_EQ(field("Aciklama"), "");
        EXPECT_EQ(field("Tarih").substr(0, 10), "2026-12-13");
        EXPECT_LT(previous, field("Tarih"));
        previous = field("Tarih");
        listed << QString::fromStdString(field("StokKod"));
    }
    EXPECT_EQ(listed.join(u',').toStdString(), c.listed);
    EXPECT_EQ(text("Tablet.mdb", "SELECT count(*) FROM Datam WHERE Sec='X' AND (Durum<>'Satış' OR CariKod<>'K1' "
                                 "OR Tarih<'2026-12-13')"),
              QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Invoices, InvoiceListAfterPrint,
    ::testing::Values(ListCase{"Refused", Outcome::Refused, "P9 Kodlu Stok Kartı Bulunamadı", "P1,P9,P2"},
                      ListCase{"Recorded", Outcome::Recorded, nullptr, "P9"},
                      ListCase{"PrintFailed", Outcome::PrintFailed, "Fatura Kaydedildi, Yazdırılamadı", "P9"},
                      ListCase{"Reprinted", Outcome::Reprinted, nullptr, "P9"}),
    support::CaseNamed());

} // namespace
