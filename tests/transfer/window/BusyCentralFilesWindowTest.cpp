#include "BusyCentralFilesFixture.h"
#include "TesviraWindow.h"

#include "platform/io/Clock.h"
#include "platform/io/WinPath.h"
#include "transfer/failures/FailureCause.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

// Central files held by another tablet, as Tesvira's window meets them (see BusyCentralFilesTest.cpp).
namespace {

class BusyCentralFilesWindowTest : public BusyCentralFilesTest, protected TesviraWindow
{
};

// The window: while the shared journal is held the progress bar shows the wait and the window answers; past the
// limit the upload says the files are in use (not that the folder cannot be reached) and the program ends as after
// a failed connection test, with no line marked.
TEST_F(BusyCentralFilesWindowTest, TheWindowShowsTheWaitThenSaysTheFilesAreInUse)
{
    io::setExeName(QStringLiteral("Tesvira"));
    auto form = startTesvira(QStringLiteral("3"));
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, CariKod, StokKod, Durum, Tutar, "
                                                        "yeni) VALUES ('3000000002', 'C1', 'P1', 'Satış', 7, 1)"));
    const LockHolder other(company().exchangeFile(QStringLiteral("Tablet.mdb")), 300);
    io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    QString shownWait;
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks; // the window answers: its timers run during the wait
        if (form->ProgressBar1->isVisible() && form->ProgressBar1->format().contains(QStringLiteral("Bekleniyor")))
            shownWait = form->ProgressBar1->text();
        io::Clock::advanceMs(5000);
    });
    clock.start(30);
    messages.answer(ui::vbOK);
    form->Command1->click();
    clock.stop();
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(shownWait.startsWith(QStringLiteral("KontaroData Dosyaları Başka Bir Tablette Kullanımda")))
        << shownWait.toStdString();
    EXPECT_EQ(messages.prompts(), QStringList{transfer::filesInUseMessage()});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                      QStringLiteral("Select yeni From Datam Where DigerId='3000000002'"))
                  .toInt(),
              1);
    io::setExeName({});
}

// A report holds the company's accounts file past the wait while tablet 2 runs "Merkez -> Tablet": the new rows
// cannot be marked and stay, and the deletions and corrections of their lines wait for them rather than being used
// up on lines the tablet does not have yet. Two clean runs later every line is there once, corrected once, the
// deleted one gone, the shared journal purged and no record left behind.
TEST_F(BusyCentralFilesWindowTest, ChangesOfLinesHeldUpByABusyFileWaitForTheirLines)
{
    io::setExeName(QStringLiteral("Tesvira"));
    const CentralCompany &central = company();
    const QStringList lines{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4")};
    for (const QString &id : lines) {
        central.addExchangeRow(id, QStringLiteral("P1"), QStringLiteral("Satış"), {2}, 100);
        // The line's own movement, which the row's take marks in the company's file.
        central.execute(QStringLiteral("Cari.mdb"),
                        QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni, Server) "
                                       "VALUES ('C1', 100, ?, 1, 0)"),
                        {id});
    }
    central.addExchangeRow(QStringLiteral("L1"), {}, QStringLiteral("Düzelt"), {2}, 10);
    central.addExchangeRow(QStringLiteral("L2"), {}, QStringLiteral("Düzelt"), {2}, 10);
    central.addExchangeRow(QStringLiteral("L2"), {}, QStringLiteral("Düzelt"), {2}, 5);
    central.addExchangeRow(QStringLiteral("L3"), QStringLiteral("Satır Sil"), {}, {2});
    // A line the tablet has, and a line it never gets.
    tablet(QStringLiteral("Tablet.mdb"), QStringLiteral("INSERT INTO Datam (DigerId, StokKod, Durum, Tutar, yeni, "
                                                        "Sube) VALUES ('K1', 'P1', 'Satış', 50, 0, 'X')"));
    central.addExchangeRow(QStringLiteral("K1"), {}, QStringLiteral("Düzelt"), {2}, 20);
    central.addExchangeRow(QStringLiteral("N1"), {}, QStringLiteral("Düzelt"), {2}, 7);
    const auto transfer = [&](const std::function<void()> &whileDownloading) {
        auto form = startTesvira(QStringLiteral("2"));
        form->Command1->click();
        EXPECT_FALSE(form->Command4->isHidden());
        whileDownloading();
        form->Command4->click();
        EXPECT_FALSE(form->isVisible());
    };
    const auto amounts = [&] {
        QStringList found;
        for (const QString &id : lines + QStringList{QStringLiteral("K1"), QStringLiteral("N1")})
            found << id + QLatin1Char('=')
                         + valueOf(tabletFile(QStringLiteral("Tablet.mdb")),
                                   QStringLiteral("Select Count(*) & ':' & Sum(Tutar) From Datam Where DigerId=?"),
                                   {id})
                               .toString();
        return found.join(QLatin1Char(' '));
    };
    const QString shared = central.exchangeFile(QStringLiteral("Tablet.mdb"));

    {
        std::unique_ptr<LockHolder> report;
        QTimer clock;
        QObject::connect(&clock, &QTimer::timeout, [] { io::Clock::advanceMs(5000); });
        messages.answer(ui::vbOK);
        transfer([&] {
            report = std::make_unique<LockHolder>(central.file(QStringLiteral("Cari.mdb")), 300,
                                                  LockHolder::Kind::Reader);
            io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
            clock.start(30);
        });
        clock.stop();
        ASSERT_EQ(messages.prompts().size(), 1);
        EXPECT_TRUE(messages.prompts().first().contains(transfer::filesInUseMessage()))
            << messages.prompts().first().toStdString();
    }
    io::Clock::reset();
    // Nothing of the lines arrived, and every change still waits for tablet 2: those of the lines held up, and
    // with them the others, which follow the phase that stopped.
    EXPECT_EQ(amounts(), QStringLiteral("L1=0: L2=0: L3=0: L4=0: K1=1:50 N1=0:"));
    EXPECT_EQ(valueOf(shared, QStringLiteral("Select Count(*) From Datam Where Tablet2=1 And "
                                             "(Durum='Düzelt' Or StokKod='Satır Sil')"))
                  .toInt(),
              6);

    for (int run = 1; run <= 2; ++run) {
        transfer([] {});
        EXPECT_EQ(amounts(), QStringLiteral("L1=1:90 L2=1:85 L3=0: L4=1:100 K1=1:30 N1=0:")) << "run " << run;
    }
    EXPECT_EQ(rowsOf(shared, QStringLiteral("Datam")), QStringList());
    EXPECT_EQ(leftRecords(home.path()), QStringList());
    io::setExeName({});
}

} // namespace
