#include "shell/PrinterChoice.h"

#include "ActivatedFixture.h"

#include "platform/io/SettingsStore.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "window/Form1.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>

using window::Form1;

class PrinterChoiceTest : public ActivatedFixture
{
protected:
    PrinterChoiceTest()
    {
        const QString folder = home().file(QStringLiteral("pdf"));
        QDir().mkpath(folder);
        for (const QString &name : {QStringLiteral("PDF-Rcpt"), QStringLiteral("PDF-Fatura")})
            io::SaveSetting(print::Printers::kSettingsApplication, QStringLiteral("Pdf"), name, folder);
        print::Printers::setSystemPrintersEnabled(false);
        print::Printers::resetSelection();
    }
    ~PrinterChoiceTest() override { print::Printers::resetSelection(); }

    static void press(QWidget &widget, Qt::MouseButton button)
    {
        const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
        QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &up);
    }
    static void contextMenu(QWidget &widget, QContextMenuEvent::Reason reason)
    {
        QContextMenuEvent event(reason, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&widget, &event);
    }
    QString size(const QString &key) const { return setting(QString::fromLatin1(kExe), QStringLiteral("Size"), key); }
    static QString currentPrinter() { return print::Printer::instance().deviceName(); }
};

// The right button on "Yazdır" opens the choice on the current printer (the mouse's context-menu request that
// follows opens nothing more) and stores the receipt printer; the second choice starts where the first ended. The
// left button keeps to the print panel, and the keyboard's context-menu request opens the choice too.
TEST_F(PrinterChoiceTest, RightButtonChoosesTheReceiptPrinterAndTheNextChoiceStartsOnIt)
{
    Form1 &f = start();
    f.show();
    messages().answerText(QStringLiteral("PDF-Fatura;11;2"));
    press(*f.Command1, Qt::RightButton);
    contextMenu(*f.Command1, QContextMenuEvent::Mouse);
    ASSERT_EQ(messages().shown().size(), 1);
    const ui::ShownBox &box = messages().shown().first();
    EXPECT_EQ(box.kind, ui::BoxKind::Printer);
    EXPECT_EQ(box.defaultText, "PDF-Rcpt;9;1");
    EXPECT_EQ(box.choices, QStringList({"PDF-Rcpt", "PDF-Fatura"}));
    EXPECT_FALSE(f.Frame3->isVisible());

    EXPECT_EQ(size(QStringLiteral("Dökn")), "PDF-Fatura");
    EXPECT_EQ(size(QStringLiteral("Döks")), "11");
    EXPECT_EQ(size(QStringLiteral("Döko")), "2");
    EXPECT_EQ(size(QStringLiteral("Prnn")), "");
    EXPECT_EQ(f.ReceiptPrinterName, "PDF-Fatura");
    EXPECT_EQ(f.MnPop.at(10)->text(), "Yazıcı Yok");
    EXPECT_EQ(currentPrinter(), "PDF-Fatura");
    EXPECT_EQ(print::Printer::instance().paperSize(), 11);
    EXPECT_EQ(print::Printer::instance().orientation(), 2);

    messages().clearShown();
    messages().answer(ui::vbOK);
    contextMenu(*f.Command1, QContextMenuEvent::Keyboard);
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(messages().shown().first().defaultText, "PDF-Fatura;11;2");

    press(*f.Command1, Qt::LeftButton);
    EXPECT_TRUE(f.Frame3->isVisible());
    EXPECT_EQ(messages().shown().size(), 1);
}

// A cancelled choice stores nothing, but the stored printer has been made current on the way.
TEST_F(PrinterChoiceTest, CancelledChoiceStoresNothingButTheStoredPrinterIsCurrent)
{
    Form1 &f = start();
    f.show();
    saveSetting(QStringLiteral("Size"), QStringLiteral("Dökn"), QStringLiteral("PDF-Fatura"));
    ASSERT_EQ(currentPrinter(), "PDF-Rcpt");
    messages().answer(ui::vbCancel);
    f.printerChoice().Command1_MouseDown(2);
    EXPECT_EQ(messages().shown().first().defaultText, "PDF-Fatura;9;1");
    EXPECT_EQ(currentPrinter(), "PDF-Fatura");
    EXPECT_EQ(size(QStringLiteral("Döks")), "");
    EXPECT_EQ(size(QStringLiteral("Döko")), "");
}

// With the invoice frame shown the printer item chooses the invoice printer: a name in other letter case still
// finds its printer, the name is stored as chosen, and the receipt printer's keys stay untouched. SelectPrinter, by
// contrast, needs the exact name.
TEST_F(PrinterChoiceTest, InvoicePrinterFromThePrinterItemFoundWithoutRegardToCase)
{
    Form1 &f = start();
    f.show();
    f.FatFrame->show();
    messages().answerText(QStringLiteral("pdf-fatura;9;1"));
    f.MnPop.at(10)->trigger();
    ASSERT_EQ(messages().shown().size(), 1);
    EXPECT_EQ(currentPrinter(), "PDF-Fatura");
    EXPECT_EQ(size(QStringLiteral("Prnn")), "pdf-fatura");
    EXPECT_EQ(size(QStringLiteral("Prns")), "9");
    EXPECT_EQ(size(QStringLiteral("Prno")), "1");
    EXPECT_EQ(f.MnPop.at(10)->text(), "pdf-fatura");
    EXPECT_EQ(size(QStringLiteral("Dökn")), "");
    EXPECT_EQ(f.ReceiptPrinterName, "");

    EXPECT_FALSE(print::SelectPrinter(QStringLiteral("pdf-rcpt")));
    EXPECT_EQ(currentPrinter(), "PDF-Fatura");
    EXPECT_TRUE(print::SelectPrinter(QStringLiteral("PDF-Rcpt")));
    EXPECT_EQ(currentPrinter(), "PDF-Rcpt");
}
