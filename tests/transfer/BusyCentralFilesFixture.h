#pragma once

#include "TransferFixture.h"

#include "platform/io/Clock.h"
#include "transfer/walk/TransferProgress.h"

#include <QDateTime>
#include <QProcess>

#include <gtest/gtest.h>

// Another program on another machine holding a central file: a second process that takes the file's exclusive
// lock (or, as a long report of the central program, only reads it in one transaction) and keeps it for `seconds`.
class LockHolder
{
public:
    enum class Kind { Exclusive, Reader };
    LockHolder(const QString &file, double seconds, Kind kind = Kind::Exclusive)
    {
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import sqlite3, sys, time\n"
                                        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                        "c.execute(sys.argv[3])\n"
                                        "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                                        "print('locked', flush=True)\n"
                                        "time.sleep(float(sys.argv[2]))\n"
                                        "c.execute('ROLLBACK')\n"),
                         file, QString::number(seconds),
                         kind == Kind::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN")});
        EXPECT_TRUE(m_process.waitForStarted(10000));
        EXPECT_TRUE(m_process.waitForReadyRead(20000));
        EXPECT_TRUE(m_process.readAll().startsWith("locked"));
    }
    ~LockHolder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
};

// Company 01 with the shared journal and customer C1, and a movement of C1 on the tablet to send.
class BusyCentralFilesTest : public TransferFixture
{
protected:
    void SetUp() override
    {
        company(true);
        seedTablet();
        company().addCustomer(QStringLiteral("C1"), QStringLiteral("Merkez"), 10, 0);
        tablet(QStringLiteral("Cari.mdb"), QStringLiteral("INSERT INTO CariHareket (CariHarKod, Borc, DigerId, yeni) "
                                                          "VALUES ('C1', 7, '3000000001', 1)"));
    }
    void TearDown() override { io::Clock::reset(); }
    // The program's clock standing still but for 7 s at each poll of a busy wait: a wait past the limit that takes
    // next to no real time.
    static transfer::TransferProgress clockedWait()
    {
        io::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        transfer::TransferProgress progress;
        progress.busy = [](int) { io::Clock::advanceMs(7000); };
        return progress;
    }
    int movementNew() const
    {
        return valueOf(tabletFile(QStringLiteral("Cari.mdb")),
                       QStringLiteral("Select yeni From CariHareket Where DigerId='3000000001'"))
            .toInt();
    }
};
