#include "sales/SerialEntry.h"

#include "EntryFixture.h"

#include "platform/db/controls/DataControl.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/ui/MessageService.h"
#include "shell/Label.h"
#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using window::Form1;

namespace {

class SerialEntry : public EntryFixture
{
public:
    // A purchase of `quantity` items with the option on; leaving the quantity box opens the frame.
    Form1 &purchase(const QString &quantity)
    {
        Form1 &f = entryLine();
        sql(file("SeriNo.mdb"), "INSERT INTO SeriNo (barcode, BarCode1) VALUES ('SN-OLD', ''), ('X', 'SN-B1')");
        f.SerialOnPurchase = true;
        f.Label4->setCaption(QStringLiteral("Alış"));
        f.Text2.at(1)->setText(quantity);
        leaveQuantity();
        return f;
    }

    void leaveQuantity()
    {
        window->Text2.at(1)->setFocus();
        window->Text2.at(0)->setFocus();
    }

    // A number read by the scanner: its characters, then Enter.
    void scan(const QString &serial)
    {
        type(*window->Text4, serial);
        key(*window->Text4, Qt::Key_Return, QStringLiteral("\r"));
    }

    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->List1->count(); ++i)
            out << window->List1->item(i)->text();
        return out;
    }

    const ui::ShownBox &lastBox() { return messages().shown().last(); }
};

} // namespace

TEST_F(SerialEntry, LeavingAnAmountBoxOfAPurchaseOpensTheFrameAfresh)
{
    Form1 &f = purchase(QStringLiteral("3"));
    EXPECT_TRUE(f.Frame4->isVisible());
    EXPECT_EQ(f.Frame4->title(), QStringLiteral(" Seri Numarası Girişi "));
    EXPECT_EQ(QApplication::focusWidget(), f.Text4);
    scan(QStringLiteral("A1"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("A1")});

    // Leaving the price box starts the list again.
    f.Text2.at(0)->setFocus();
    f.Text2.at(1)->setFocus();
    EXPECT_TRUE(f.Frame4->isVisible());
    EXPECT_EQ(f.List1->count(), 0);

    // Not for a sale, nor with the option off, nor without a quantity.
    f.Command6.at(0)->click();
    f.Label4->setCaption(QStringLiteral("Satış"));
    leaveQuantity();
    EXPECT_FALSE(f.Frame4->isVisible());
    f.Label4->setCaption(QStringLiteral("Alış"));
    f.SerialOnPurchase = false;
    leaveQuantity();
    EXPECT_FALSE(f.Frame4->isVisible());
    f.SerialOnPurchase = true;
    f.Text2.at(1)->setText(QStringLiteral("0"));
    leaveQuantity();
    EXPECT_FALSE(f.Frame4->isVisible());
}

TEST_F(SerialEntry, NumbersOnFileAndProductBarcodesAreRefused)
{
    Form1 &f = purchase(QStringLiteral("3"));
    for (const QString &serial : {QStringLiteral("SN-OLD"), QStringLiteral("SN-B1")}) {
        messages().answer(ui::vbOK);
        scan(serial);
        EXPECT_EQ(lastBox().prompt, QStringLiteral("Bu Seri Numarası\n\nDaha önce okutulmuş"));
        EXPECT_EQ(lastBox().title, QStringLiteral("Dikkat"));
        EXPECT_EQ(lastBox().style, ui::vbCritical);
        EXPECT_EQ(f.Text4->text(), QString());
    }

    // The barcode of another product than the line's: refused, and the line's product is still current.
    f.BusyState = 2;
    messages().answer(ui::vbOK);
    scan(QStringLiteral("869002"));
    EXPECT_EQ(lastBox().prompt, QStringLiteral("Bu Seri Numarası Değil\n\nStok Barkodu"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Dikkat"));
    EXPECT_EQ(lastBox().style, ui::vbCritical);
    EXPECT_EQ(f.Text4->text(), QString());
    EXPECT_EQ(f.BusyState, 0);
    EXPECT_EQ(f.StokData->Recordset()->value(QStringLiteral("StokAdi")).toString(), QStringLiteral("Elma"));
    EXPECT_EQ(f.Text1.at(1)->text(), QStringLiteral("Elma"));
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_TRUE(f.Frame4->isVisible());

    // A serial that differs from a stored one only in letter case is another number.
    scan(QStringLiteral("sn-old"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("sn-old")});
    EXPECT_EQ(messages().shown().size(), 3);
}

TEST_F(SerialEntry, DuplicatesBlanksAndScannerLineEndsAddNothingExtra)
{
    Form1 &f = purchase(QStringLiteral("3"));
    // A pasted or scanned number with its line end and blanks around it is taken trimmed.
    f.Text4->setText(QStringLiteral("  A1 \r\n"));
    EXPECT_TRUE(f.Command6.at(1)->isEnabled());
    f.Command6.at(1)->click();
    scan(QStringLiteral("A1"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("A1")});

    // Blanks are no number: "Ekle" stays off and Enter adds nothing.
    f.Text4->setText(QStringLiteral("   "));
    EXPECT_FALSE(f.Command6.at(1)->isEnabled());
    key(*f.Text4, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("A1")});
    EXPECT_TRUE(messages().shown().isEmpty());

    // "Sil" removes only a chosen entry.
    scan(QStringLiteral("A2"));
    f.Command6.at(2)->click();
    EXPECT_EQ(f.List1->count(), 2);
    f.List1->item(0)->setSelected(true);
    f.Command6.at(2)->click();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("A2")});
}

TEST_F(SerialEntry, TheFrameClosesWhenTheListMatchesTheQuantity)
{
    Form1 &f = purchase(QStringLiteral("2"));
    scan(QStringLiteral("A1"));
    EXPECT_TRUE(messages().shown().isEmpty());
    messages().answer(ui::vbOK);
    scan(QStringLiteral("A2"));
    EXPECT_EQ(lastBox().prompt, QStringLiteral("Seri Numarası Girişi Tamamlandı."));
    EXPECT_EQ(lastBox().title, QStringLiteral("Giriş Tamam"));
    EXPECT_EQ(lastBox().style, ui::vbOKOnly);
    EXPECT_FALSE(f.Frame4->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.Command2);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
}

TEST_F(SerialEntry, AFractionalQuantityNeverCompletes)
{
    Form1 &f = purchase(QStringLiteral("2,5"));
    for (const char *serial : {"A1", "A2", "A3"})
        scan(QString::fromLatin1(serial));
    EXPECT_TRUE(messages().shown().isEmpty());
    EXPECT_TRUE(f.Frame4->isVisible());
    f.Command6.at(0)->click();
    EXPECT_FALSE(f.Frame4->isVisible());
    EXPECT_EQ(f.List1->count(), 3);
}
