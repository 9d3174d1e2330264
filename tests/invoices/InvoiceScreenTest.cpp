#include "ActivatedFixture.h"
#include "FolderSnapshot.h"

#include "invoices/InvoiceButtons.h"
#include "invoices/InvoiceOptions.h"
#include "invoices/InvoiceScreen.h"
#include "platform/db/DataControl.h"
#include "platform/db/Recordset.h"
#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/ScriptedMessages.h"
#include "shell/Form1.h"
#include "shell/OptionSettings.h"
#include "shell/TextBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>

#include <gtest/gtest.h>

using invoices::InvoiceScreen;

TEST(InvoiceNumber, FollowsTheStoredWidth)
{
    const struct
    {
        const char *stored;
        const char *next;
    } cases[] = {{"000000", "S000001"}, {"000041", "S000042"}, {"7", "S8"},      {"12", "S13"},
                 {"99", "S100"},        {"999999", "S1000000"}, {"12A", "S000001"}, {"", "S000001"}};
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

    shell::Form1 &open()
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
    QString text(const char *f, const char *query) const { return sqlValue(file(f), QString::fromUtf8(query)).toString(); }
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

    shell::Form1 *window = nullptr;

private:
    int m_lines = 0;
};

TEST_F(InvoiceWindow, OpensWithTheFirstLinesTickedUpToTheLimit)
{
    shell::Form1 &f = open();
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

// The three-line invoice end to end: recorded, numbered, printed at the layout's places, gone from the next view.
TEST_F(InvoiceWindow, PrintRecordsStoresTheNumberAndPrints)
{
    shell::Form1 &f = open();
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
    shell::Form1 &f = open();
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
    shell::Form1 &f = open();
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
};

// Refused before anything is written: every file and the stored number stay as they were.
TEST_P(InvoiceRefusals, LeaveFilesAndNumber)
{
    const Refusal c = GetParam();
    shell::Form1 &f = open();
    line("K1", "P1", 1, 10);
    choose("K1");
    f.Command4->click();
    const QString name = QString::fromUtf8(c.name);
    if (name == u"LayoutMissing")
        QFile::remove(file("FatSatir.Dat"));
    else if (name == u"LayoutShort")
        writeLayout(64);
    else if (name == u"NumberWithLetter")
        f.Fat.at(0)->setText(QStringLiteral("S12A"));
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
                                           Refusal{"NumberWithLetter", "Fatura No Hatalı"}),
                         [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST_F(InvoiceWindow, PrintOptionsAreStored)
{
    shell::Form1 &f = open();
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
    shell::Form1 &f = open();
    f.Fat.at(8)->setText(QStringLiteral("2,5"));
    f.Fat.at(7)->setText(QStringLiteral("4"));
    EXPECT_EQ(f.Fat.at(6)->text(), QStringLiteral("10,00"));
    for (const char *quantity : {"abc", "", "0"}) {
        f.Fat.at(6)->setText(QStringLiteral("7"));
        f.Fat.at(7)->setText(QString::fromUtf8(quantity));
        EXPECT_EQ(f.Fat.at(6)->text(), QStringLiteral("7")) << quantity;
    }
    f.NakitCmd->click();
    EXPECT_EQ(f.NakitCmd->text(), QStringLiteral("Nakit"));
    f.NakitCmd->click();
    EXPECT_EQ(f.NakitCmd->text(), QStringLiteral("Cari Hesap"));
}

} // namespace
