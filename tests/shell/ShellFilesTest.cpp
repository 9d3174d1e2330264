#include "shell/CompanyInfoFile.h"
#include "shell/TerminalNumber.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(TerminalNumber, FromTheLastCharacterOfTheExecutableName)
{
    struct Case
    {
        QString exe;
        QString terminal;
        QString published;
    };
    const Case cases[] = {
        {"VelmarisRerizu3", "03", "3"},
        {"VelmarisRerizu0", "01", "1"}, // there is no terminal 0
        {"VelmarisRerizu9", "09", "9"},
        {"VelmarisRerizuX", "X", "0"}, // not a digit: kept as it is
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exe.toStdString());
        EXPECT_EQ(shell::TerminalNumber::fromExeName(c.exe), c.terminal);
        EXPECT_EQ(shell::TerminalNumber::published(c.terminal), c.published);
    }
    EXPECT_EQ(shell::TerminalNumber::caption("1", QDate(2027, 1, 1)),
              QStringLiteral(" Velmaris  1.Tablet Programı        Tarih > 01 Ocak 2027 Cuma"));
}

TEST(CompanyInfoFile, ReadsEntriesInOrderAndLeavesMissingOnesEmpty)
{
    TempHome home;
    struct Case
    {
        QByteArray content;
        shell::CompanyInfo expected;
    };
    const Case cases[] = {
        {"\"A\",\"B, C\"\r\n8\r\n", {"A", "B, C", "8", "", "", ""}},
        {"\"1\"\n\"2\"\n\"3\"\n\"4\"\n\"5\"\n\"6\"\n\"7\"\n", {"1", "2", "3", "4", "5", "6"}},
        {"", {"", "", "", "", "", ""}},
        // Typed by hand without quotes: each entry is the text as written, never a number read back.
        {"Aydın Ticaret , Çarşı Cad.\r\n02125550000\r\n8.5\r\n\"\"\"Yıldız\"\" Şube\"\r\n",
         {"Aydın Ticaret", "Çarşı Cad.", "02125550000", "8.5", "\"Yıldız\" Şube", ""}},
    };
    const QString path = home.file("Firmam.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_EQ(shell::CompanyInfoFile::loadOrCreate(path), c.expected);
    }
}

// The print size: the entry as the programs read a number when a receipt printer prints it, the default size
// otherwise.
TEST(CompanyInfoFile, PrintSizeIsTheEntryWhenPrintableAndTheDefaultOtherwise)
{
    struct Case
    {
        const char *entry;
        double size;
    };
    // clang-format off
    const Case cases[] = {
        {"8",      8},
        {"10,5",   10.5},
        {"8.5",    8.5},   // written with a decimal point
        {" 12\t",  12},
        {"4",      4},     // the smallest
        {"24",     24},    // the largest
        {"3,9",    8},
        {"24,5",   8},
        {"0",      8},
        {"-10",    8},
        {"1e9",    8},
        {"1E400",  8},     // beyond a double
        {"",       8},
        {"abc",    8},
        {"1 2",    8},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        shell::CompanyInfo info = shell::CompanyInfoFile::defaults();
        info[3] = QString::fromUtf8(c.entry);
        EXPECT_EQ(shell::CompanyInfoFile::printSize(info), c.size);
    }
}
