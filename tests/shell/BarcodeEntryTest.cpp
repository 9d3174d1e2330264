/*
 * Checks how codes from a serial barcode reader reach Label11, with a pseudo-terminal in place of
 * the scanner's port. A test stores the settings and starts the window; the reader takes each code
 * sent as a line, and the code becomes the label's caption once its second is over. The fixture
 * collects these captions in the order they appear. Two clocks are at work: events are awaited in
 * real time, while the tests move the one-second delay on through io::Clock.
 */
#include "ActivatedFixture.h"

#include "platform/devices/SerialBarcodeReader.h"
#include "platform/io/Clock.h"
#include "shell/BarcodeReaderLink.h"
#include "shell/Label.h"
#include "support/PseudoTerminal.h"
#include "window/Form1.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

using window::Form1;

namespace {

// Runs the events until the condition holds or a (real) second and a half has passed.
bool runEventsUntil(const std::function<bool()> &condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so that a condition met by the last events still counts when the time has
    // run out.
    return condition();
}

class BarcodeScanning : public ActivatedFixture
{
protected:
    Form1 &startWith(const QString &port, bool optionOn)
    {
        // Stored before start(), so that the window finds them when it loads. With optionOn false
        // the option is not written at all, and a value stored earlier stays in force.
        saveSetting(QStringLiteral("Tablet"), QStringLiteral("BarkodPort"), port);
        if (optionOn)
            saveSetting(QStringLiteral("Tablet"), QStringLiteral("BarkodOku"), QStringLiteral("True"));
        Form1 &window = start();
        // Empty captions are skipped, so clearing the label does not count as an entry.
        QObject::connect(window.Label11, &shell::Label::Change, &window, [this, &window] {
            if (!window.Label11->Caption().isEmpty())
                entered << window.Label11->Caption();
        });
        return window;
    }

    devices::SerialBarcodeReader *reader(Form1 &window) const
    {
        // Gives null when the window has no reader, which the tests check before using it.
        return qobject_cast<devices::SerialBarcodeReader *>(window.BarScanner.data());
    }

    // Sends a code with CR LF and runs the events until the program's reader has taken the line.
    void scan(Form1 &window, const QByteArray &code)
    {
        // A failed ASSERT leaves only scan(); the calling test goes on.
        devices::SerialBarcodeReader *current = reader(window);
        ASSERT_NE(current, nullptr);
        int lines = 0;
        // Connected before the code is sent, so that its line cannot be missed.
        const auto seen = QObject::connect(current, &devices::SerialBarcodeReader::lineRead, current,
                                           [&](const QString &, bool) { ++lines; });
        ASSERT_TRUE(scanner.send(code + "\r\n"));
        EXPECT_TRUE(runEventsUntil([&] { return lines > 0; }));
        // The lambda refers to the local counter, so the connection must not outlive this call.
        QObject::disconnect(seen);
    }

    // Moves the program's clock on and lets the codes that fall due be entered.
    void passMs(int ms, qsizetype expectEntered)
    {
        // When fewer codes arrive than expected, this waits the full second and a half. Tests that
        // expect none still pass 1, which gives a wrong entry time to show up.
        io::Clock::advanceMs(ms);
        runEventsUntil([&] { return entered.size() >= expectEntered; });
    }

    PseudoTerminal scanner;
    QStringList entered;
};

TEST_F(BarcodeScanning, CodesAreEnteredInArrivalOrderEachOneSecondAfterItCame)
{
    Form1 &window = startWith(scanner.path(), true);
    ASSERT_TRUE(window.BarkodOku->isChecked());
    ASSERT_NE(reader(window), nullptr);

    scan(window, "8690001");
    io::Clock::advanceMs(200);
    // A scanner's framing characters are no part of the code.
    scan(window, "\x02"
                 "8690002\x03");
    // 200 + 700 = 900 ms after the first code, so neither is due.
    passMs(700, 1);
    EXPECT_TRUE(entered.isEmpty()) << "nothing before the first code's second is over";
    // Now 1050 ms after the first code but only 850 ms after the second, so just the first is
    // entered.
    passMs(150, 1);
    EXPECT_EQ(entered, QStringList({"8690001"}));
    // The second code is now 1050 ms old and follows.
    passMs(200, 2);
    EXPECT_EQ(entered, QStringList({"8690001", "8690002"}));
}

TEST_F(BarcodeScanning, UncheckingSwitchesTheReaderOffAndReleasesIt)
{
    Form1 &window = startWith(scanner.path(), true);
    // A separate QPointer, because the window clears its own; this one turns null only when the
    // reader object is destroyed.
    QPointer<QObject> first = window.BarScanner;
    window.BarkodOku->trigger(); // unchecks
    EXPECT_FALSE(window.BarkodOku->isChecked());
    EXPECT_TRUE(window.BarScanner.isNull());
    EXPECT_EQ(setting(kExe, QStringLiteral("Tablet"), QStringLiteral("BarkodOku")), QStringLiteral("False"));
    // Carries out pending deleteLater() calls at once, so the check below does not depend on the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the port is closed";

    ASSERT_TRUE(scanner.send("8690001\r\n"));
    passMs(1500, 1);
    EXPECT_TRUE(entered.isEmpty());

    // Checked again, a new reader takes the port.
    window.BarkodOku->trigger();
    EXPECT_TRUE(window.BarkodOku->isChecked());
    EXPECT_EQ(setting(kExe, QStringLiteral("Tablet"), QStringLiteral("BarkodOku")), QStringLiteral("True"));
    scan(window, "8690003");
    passMs(1000, 1);
    EXPECT_EQ(entered, QStringList({"8690003"})) << "what was scanned while it was off is not entered late";
}

TEST_F(BarcodeScanning, PortThatDoesNotOpenLeavesTheItemUncheckedWithoutAMessage)
{
    Form1 &window = startWith(home().file(QStringLiteral("no-such-port")), false);
    window.BarkodOku->trigger();
    EXPECT_FALSE(window.BarkodOku->isChecked());
    EXPECT_TRUE(window.BarScanner.isNull());
    // A failed click stores False, so the next start does not try the port by itself.
    EXPECT_EQ(setting(kExe, QStringLiteral("Tablet"), QStringLiteral("BarkodOku")), QStringLiteral("False"));
    EXPECT_TRUE(messages().shown().isEmpty());
}

// The option stored on while the port is missing: no tick without a reader, and the stored choice brings the reader
// back at the next start that finds the port.
TEST_F(BarcodeScanning, StoredOptionWithoutItsPortShowsUntickedAndComesBackWithThePort)
{
    Form1 &without = startWith(home().file(QStringLiteral("no-such-port")), true);
    EXPECT_FALSE(without.BarkodOku->isChecked());
    EXPECT_TRUE(without.BarScanner.isNull());
    // Unlike a failed click, a failed start leaves the stored True alone.
    EXPECT_EQ(setting(kExe, QStringLiteral("Tablet"), QStringLiteral("BarkodOku")), QStringLiteral("True"));
    EXPECT_TRUE(messages().shown().isEmpty());

    // False writes no option here, so the tick can come only from the True stored by the first
    // start.
    Form1 &with = startWith(scanner.path(), false);
    EXPECT_TRUE(with.BarkodOku->isChecked());
    scan(with, "8690001");
    passMs(1000, 1);
    EXPECT_EQ(entered, QStringList({"8690001"}));
}

TEST_F(BarcodeScanning, ReaderSwitchedOffByTheHeaderEntersNothing)
{
    Form1 &window = startWith(scanner.path(), true);
    // Called on the reader itself, not through the BarkodOku item.
    shell::setBarcodeReaderOn(window.BarScanner, false);
    // Sent directly, because scan() would wait for a line and record a failure if the reader,
    // being off, reports none.
    ASSERT_TRUE(scanner.send("8690001\r\n"));
    passMs(1500, 1);
    EXPECT_TRUE(entered.isEmpty());
}

} // namespace
