/*
 * Feeds bytes into a pseudo-terminal and checks what the barcode reader opened on its other end
 * reports through its signals. Recorder collects the codes and counts the ended lines; awaitLines
 * runs the event loop, without which no serial data would arrive. The line-ending cases share one
 * parameterised body, while switching off and a failed open have tests of their own.
 */
#include "platform/devices/SerialBarcodeReader.h"

#include "support/CaseName.h"
#include "support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// The connected lambdas hold `this`, so a Recorder must stay where it was built and must still
// exist whenever the reader emits.
struct Recorder
{
    explicit Recorder(devices::SerialBarcodeReader &reader)
    {
        QObject::connect(&reader, &devices::SerialBarcodeReader::barcodeIn, &reader,
                         [this](const QString &code) { codes << code; });
        QObject::connect(&reader, &devices::SerialBarcodeReader::lineRead, &reader,
                         [this](const QString &, bool) { ++lines; });
    }
    // Runs the events until `count` lines have been read (or two seconds have passed).
    void awaitLines(int count) const
    {
        QElapsedTimer elapsed;
        elapsed.start();
        // Running out of time is no failure here, the loop just ends; a caller that needs the
        // count must check `lines` itself.
        while (lines < count && elapsed.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QStringList codes;
    int lines = 0;
};

struct LineCase
{
    const char *name;
    QByteArray sent;
    // Ended lines, blank ones included, so this can exceed the number of codes: "\r\n\n \x1b\r\n"
    // is three lines and no code.
    int lines;
    QStringList codes;
};

class LineEnds : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LineEnds, EachEndedLineIsOneCleanCode)
{
    PseudoTerminal pty;
    auto reader = devices::SerialBarcodeReader::open(pty.path(), 9600);
    ASSERT_NE(reader, nullptr);
    Recorder recorder(*reader);
    ASSERT_TRUE(pty.send(GetParam().sent));
    recorder.awaitLines(GetParam().lines);
    EXPECT_EQ(recorder.lines, GetParam().lines);
    EXPECT_EQ(recorder.codes, GetParam().codes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Reader, LineEnds,
    ::testing::Values(
        LineCase{"CrLf", "8690001\r\n", 1, {"8690001"}},
        LineCase{"CrAlone", "111\r222\r", 2, {"111", "222"}},
        LineCase{"LfAlone", "111\n222\n", 2, {"111", "222"}},
        LineCase{"CrLfBetweenTwoCodes", "111\r\n222\r\n", 2, {"111", "222"}},
        // A scanner's prefix and suffix characters (STX, ETX, tab) are no part of the code.
        LineCase{"ControlCharactersDropped", "\x02" "86\t90\x03\r\n", 1, {"8690"}},
        LineCase{"EmptyLinesAreNoCodes", "\r\n\n \x1b\r\n", 3, {}},
        LineCase{"UnendedLineWaits", "123\r\n456", 1, {"123"}}),
    support::CaseNamed());
// clang-format on

TEST(SerialBarcodeReader, SwitchedOffReadsButReportsNothingAndDeliversNothingLate)
{
    PseudoTerminal pty;
    auto reader = devices::SerialBarcodeReader::open(pty.path(), 9600);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->property("Enabled").toBool());
    Recorder recorder(*reader);
    reader->setProperty("Enabled", false);
    ASSERT_TRUE(pty.send("111\r\n"));
    // lineRead still counts while the reader is off. Waiting for it proves that 111 was consumed
    // before the reader is switched on again; otherwise 111 could arrive late and be reported.
    recorder.awaitLines(1);
    reader->setEnabled(true);
    ASSERT_TRUE(pty.send("222\r\n"));
    recorder.awaitLines(2);
    EXPECT_EQ(recorder.codes, QStringList({"222"}));
}

TEST(SerialBarcodeReader, PortThatDoesNotOpenGivesNoReader)
{
    QString why;
    EXPECT_EQ(devices::SerialBarcodeReader::open(QStringLiteral("/dev/no-such-scanner"), 9600, &why), nullptr);
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
