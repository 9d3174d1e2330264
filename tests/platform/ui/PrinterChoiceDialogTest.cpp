#include "platform/ui/PrinterChoiceDialog.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

ui::ShownBox printerBox(const QString &start)
{
    ui::ShownBox box;
    box.kind = ui::BoxKind::Printer;
    box.title = QStringLiteral("Yazıcı Seçimi");
    box.choices = {QStringLiteral("Sistem"), QStringLiteral("PDF-Rcpt")};
    box.defaultText = start;
    return box;
}

} // namespace

// The dialog starts on the printer, paper and orientation it is given and answers in the same form; what it does
// not know (a removed printer, a paper outside the table) starts on its first entry.
TEST(PrinterChoiceDialog, StartsOnTheGivenChoiceAndAnswersInTheSameForm)
{
    EXPECT_EQ(ui::PrinterChoiceDialog(printerBox(QStringLiteral("PDF-Rcpt;78;2")), nullptr).choice(), "PDF-Rcpt;78;2");
    EXPECT_EQ(ui::PrinterChoiceDialog(printerBox(QStringLiteral("PDF-Rcpt;11;1")), nullptr).choice(), "PDF-Rcpt;11;1");
    EXPECT_EQ(ui::PrinterChoiceDialog(printerBox(QStringLiteral("Kaldırılan;4242;7")), nullptr).choice(), "Sistem;1;1");

    ui::PrinterChoiceDialog dialog(printerBox(QStringLiteral("Sistem;9;1")), nullptr);
    const QList<QComboBox *> combos = dialog.findChildren<QComboBox *>();
    ASSERT_EQ(combos.size(), 3);
    combos[0]->setCurrentIndex(1);
    combos[1]->setCurrentIndex(combos[1]->findData(70));
    combos[2]->setCurrentIndex(1);
    EXPECT_EQ(dialog.choice(), "PDF-Rcpt;70;2");
}
