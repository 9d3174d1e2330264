#include "GarbledCentralFileFixture.h"
#include "TesviraWindow.h"

// A damaged central customer file, as Tesvira's window meets it (see GarbledCentralFileTest.cpp).
namespace {

class GarbledCentralFileWindowTest : public GarbledCentralFileTest, protected TesviraWindow
{
};

// At the start the connection test reads the company's customer file: a damaged one is named as damaged, not taken
// for an unreachable folder, and so is it by the upload pressed afterwards; nothing is written into it.
TEST_F(GarbledCentralFileWindowTest, TheStartAndTheUploadNameADamagedCustomerFile)
{
    const QString cari = company().file(QStringLiteral("Cari.mdb"));
    QByteArray garbled = bytesOf(cari);
    putBigEndian(garbled, 103, 2, 0xffff); // the schema table's cell count, far beyond its page
    write(cari, garbled);
    messages.answer(ui::vbOK);
    auto form = startTesvira(QStringLiteral("3"));
    const QString said = QStringLiteral("Aktarım Yapılamadı\n01Cari.mdb Bozuk");
    EXPECT_EQ(messages.prompts(), QStringList{said});
    messages.clearShown();
    messages.answer(ui::vbOK);
    form->Command1_Click();
    EXPECT_EQ(messages.prompts(), QStringList{said});
    EXPECT_EQ(bytesOf(cari), garbled);
}

} // namespace
