#include "core/posting/CollectionPosting.h"

#include "CollectionFixture.h"
#include "FaultTrigger.h"

#include "core/base/YearlyNumbers.h"
#include "core/posting/CollectionCases.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "sales/OkButton.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "support/CaseName.h"
#include "window/Form1.h"

#include <QApplication>
#include <QPushButton>

using window::Form1;

namespace {

const QString kRefused = QStringLiteral("Kayıt yapılamadı, hiçbir değişiklik yapılmadı.");

class Collections : public CollectionFixture
{
public:
    // OK pressed in list mode after the amount, payment type and mode were set.
    void press(const QString &amount, const QString &type = QStringLiteral("Nakit"),
               const QString &mode = QStringLiteral(" Tahsilat"))
    {
        setAmount(amount);
        window->Label3->setCaption(type);
        window->Label1.at(5)->setCaption(mode);
        window->okButton().Command2_Click();
    }
    QStringList row(const char *fileName, const QString &query) const { return column(file(fileName), query); }
    QString value(const char *fileName, const QString &query) const { return row(fileName, query).value(0); }
    QString yearlyCounter() const
    {
        return value("Index.mdb", QStringLiteral("SELECT group_concat(Tarih || ':' || Indexi) FROM Mdbindex"));
    }
    QString dueDates(const char *customer) const
    {
        return row("Cari.mdb", QStringLiteral("SELECT VadeTutari FROM VadeGün WHERE CariKod = '%1' ORDER BY VadeTarih")
                                   .arg(QLatin1String(customer)))
            .join(QLatin1Char(' '));
    }
};

// ---- The four payment types and the two modes -------------------------------------------------------------------

class CollectionTypes : public Collections, public ::testing::WithParamInterface<CollectionType>
{
};

TEST_P(CollectionTypes, PostBothLegsTheJournalLineAndTheCards)
{
    const CollectionType c = GetParam();
    Form1 &f = listMode();
    press(QStringLiteral("100"), QString::fromUtf8(c.type), QString::fromUtf8(c.mode));

    EXPECT_TRUE(messages().shown().isEmpty());
    const QString id = QStringLiteral("30000000261"); // terminal 3, first number of 2026
    const QString account = QString::fromUtf8(c.account);
    const QString accountSide = c.payment ? QStringLiteral("Alacak") : QStringLiteral("Borc");
    const QString customerSide = c.payment ? QStringLiteral("Borc") : QStringLiteral("Alacak");
    const QStringList accountRow = firstRow(
        file("Cari.mdb"), QStringLiteral("SELECT CariHarKod, Tarih, Aciklama, %1, Carisi, Unvan, DigerId, "
                                         "Nerde, yeni, Bilgi1 || Bilgi2 || Birim || Gurup FROM CariHareket "
                                         "WHERE CariHarKod = '%2'")
                              .arg(accountSide, account));
    EXPECT_EQ(accountRow, (QStringList{account, QStringLiteral("2026-12-14 09:30:00"), QString::fromUtf8(c.description),
                                       QStringLiteral("100.0"), account, QStringLiteral("Kemal"), id,
                                       QStringLiteral("C"), QStringLiteral("1"), QString()}));
    EXPECT_EQ(firstRow(file("Cari.mdb"), QStringLiteral("SELECT Carisi, Unvan, Aciklama, %1, DigerId, Nerde, yeni "
                                                        "FROM CariHareket WHERE CariHarKod = 'K1' AND Nerde = 'C'")
                                             .arg(customerSide)),
              (QStringList{QStringLiteral("K1"), QStringLiteral("Kemal"),
                           QStringLiteral("Kemal") + QString::fromUtf8(c.mode) + QStringLiteral(" İle"),
                           QStringLiteral("100.0"), id, QStringLiteral("C"), QStringLiteral("1")}));
    EXPECT_EQ(firstRow(file("Tablet.mdb"), QStringLiteral("SELECT DigerId, CariKod, CariAd, StokAd, Tahsilat, Durum, "
                                                          "yeni, Plasiyer, Gurup, SeriNo || StokKod || tGurup, Miktar "
                                                          "FROM Datam")),
              (QStringList{id, QStringLiteral("K1"), QStringLiteral("Kemal"), QString::fromUtf8(c.description),
                           QStringLiteral("100.0"), QString::fromUtf8(c.kind), QStringLiteral("1"),
                           QStringLiteral("Dorvika2"), QStringLiteral("Müşteri"), QString(), QStringLiteral("0.0")}));
    EXPECT_EQ(value("Cari.mdb", QStringLiteral("SELECT %1 || ' ' || Bakiye || ' ' || Hesap FROM CariKartlar "
                                               "WHERE CariKod = '%2'")
                                    .arg(accountSide, account)),
              c.payment ? QStringLiteral("100.0 100.0 Alacak") : QStringLiteral("100.0 100.0 Borç"));
    EXPECT_EQ(value("Cari.mdb", QStringLiteral("SELECT Bakiye || ' ' || Hesap FROM CariKartlar WHERE CariKod = 'K1'")),
              c.payment ? QStringLiteral("1100.0 Borç") : QStringLiteral("900.0 Borç"));

    // The screen after the commit: the box cleared, OK idle, the customer still current, the new balance shown.
    EXPECT_EQ(f.CurrentDigerId, id);
    EXPECT_EQ(f.Text2.at(2)->text(), vb::Format(0.0, f.PriceFormat));
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(f.CariData->Recordset()->value(QStringLiteral("CariKod")).toString(), QStringLiteral("K1"));
    EXPECT_EQ(f.Label5->Caption(), vb::Format(c.payment ? 1100.0 : 900.0, QStringLiteral("Standard")));
    // A collection opens no receipt.
    EXPECT_TRUE(f.CurrentReceiptNo.isEmpty());
    EXPECT_TRUE(setting(QStringLiteral("Velmaris Tablet"), QStringLiteral("Size"), QStringLiteral("DökNo")).isEmpty());
    expectBooksBalance();
}

INSTANTIATE_TEST_SUITE_P(Collections, CollectionTypes, ::testing::ValuesIn(kCollectionTypes), support::CaseNamed());

// ---- Refusals and failures: nothing written, no number drawn, the screen as typed -------------------------------

TEST_F(Collections, RefusedBeforeAnyWriteWithTheReasonShown)
{
    struct Case
    {
        const char *name;
        const char *setup; // SQL on Cari.mdb
        const char *type;
        const char *amount;
        const char *reason;
    };
    // In this order: the last case takes the customer's card away.
    const Case cases[] = {
        {"nothing to collect", "", "Nakit", "0", "Tahsilat tutarı sıfırdan büyük bir sayı olmalı."},
        {"card account missing", "DELETE FROM CariKartlar WHERE CariKod = '=150'", "Kredi Kartı", "100",
         "Cari kart bulunamadı: =150"},
        // The list's row reads as deleted: no customer is chosen any more.
        {"customer card deleted meanwhile", "DELETE FROM CariKartlar WHERE CariKod = 'K1'", "Nakit", "100",
         "Müşteri seçilmedi."},
    };
    Form1 &f = listMode();
    // A number drawn earlier this year: a refused posting must leave the counter where it stands.
    f.yearlyNumbers().NextYearlyNumber(QStringLiteral("2026"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup)
            sql(file("Cari.mdb"), QString::fromUtf8(c.setup));
        const QString before = snapshot();
        messages().clearShown();
        messages().answer(ui::vbOK);
        press(QString::fromUtf8(c.amount), QString::fromUtf8(c.type));

        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(yearlyCounter(), QStringLiteral("2026:261"));
        ASSERT_EQ(messages().shown().size(), 1);
        EXPECT_EQ(messages().shown().at(0).prompt.toStdString(),
                  (kRefused + QLatin1Char('\n') + QString::fromUtf8(c.reason)).toStdString());
        EXPECT_EQ(messages().shown().at(0).title, QStringLiteral("Dikkat"));
        EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(f.BusyState, 0);
        EXPECT_TRUE(f.CurrentDigerId.isEmpty());
        EXPECT_EQ(f.Text2.at(2)->text(), vb::Format(vb::Val(QString::fromUtf8(c.amount)), f.PriceFormat));
        // OK comes back by the amount boxes' rule: usable again while an amount stands in the box.
        EXPECT_EQ(f.Command2->isEnabled(), vb::Val(QString::fromUtf8(c.amount)) + vb::Val(f.Text2.at(1)->text()) != 0);
    }
}

class CollectionFaults : public Collections, public ::testing::WithParamInterface<CollectionWrite>
{
};

// Each write of a collection, forced to fail in turn: every table of every file stays as it was, the user is told,
// and once the fault is gone the same collection posts once, under the number the failed try did not use.
TEST_P(CollectionFaults, LeaveEveryFileAsItWas)
{
    const CollectionWrite c = GetParam();
    Form1 &f = listMode();
    // The oldest entry is used up and the next one edited, so that the settlement deletes and updates.
    sql(file("Cari.mdb"), "INSERT INTO VadeGün (CariKod, VadeTarih, VadeTutari) VALUES "
                          "('K1', '2026-12-01 00:00:00', 50), ('K1', '2026-12-05 00:00:00', 80)");
    // The year's counter row exists only when the fault is on its update.
    if (QLatin1String(c.operation) == u"UPDATE")
        f.yearlyNumbers().NextYearlyNumber(QStringLiteral("2026"));
    sql(file(c.file), faultTrigger(c.operation, c.table));
    const QString before = snapshot();
    messages().answer(ui::vbOK);
    press(QStringLiteral("70"));

    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_TRUE(messages().shown().at(0).prompt.startsWith(kRefused + QLatin1Char('\n')));
    EXPECT_TRUE(messages().shown().at(0).prompt.contains(QStringLiteral("injected fault")));
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Tamam"));
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_EQ(f.Text2.at(2)->text(), vb::Format(70.0, f.PriceFormat));

    sql(file(c.file), "DROP TRIGGER fault");
    f.okButton().Command2_Click();
    EXPECT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(
        row("Tablet.mdb", QStringLiteral("SELECT DigerId FROM Datam")),
        QStringList{QLatin1Char('3') + QString(QLatin1String(c.operation) == u"UPDATE" ? "0000000262" : "0000000261")});
    EXPECT_EQ(dueDates("K1"), QStringLiteral("60.0"));
    expectBooksBalance();
}

INSTANTIATE_TEST_SUITE_P(Collections, CollectionFaults, ::testing::ValuesIn(kCollectionWrites), support::CaseNamed());

} // namespace
