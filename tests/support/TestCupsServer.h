#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A private CUPS scheduler with one CUPS-PDF queue, for printing through the system-printer path to a real print
// system. Everything of it lives in a temporary folder: configuration, spool, cache, logs, the socket it listens on
// (no network port) and the folder the CUPS-PDF backend writes into. The backend reads its settings only from the
// system's CUPS folder, so one settings file named for this server is put there while it runs.
//
// For the life of the object the print system's client library, and Qt Print Support through it, talk to this
// server only, and so do the CUPS tools the process starts (CUPS_SERVER).
//
// The scheduler stops when the object goes (also when a test fails), and ends by itself when the process that
// started it goes.
class TestCupsServer
{
public:
    // Why a private server cannot run on this machine, or "" when it can: it must be started by root (the scheduler
    // hands jobs to the backend as root), CUPS and CUPS-PDF must be installed, and no AppArmor policy may confine
    // them to the system's own folders.
    static QString unavailableReason();

    // Starts the scheduler and adds the queue; throws std::runtime_error, with the scheduler's log, when it cannot.
    explicit TestCupsServer(const QString &queue);
    ~TestCupsServer();
    TestCupsServer(const TestCupsServer &) = delete;
    TestCupsServer &operator=(const TestCupsServer &) = delete;

    QString queue() const { return m_queue; }
    QString outputFolder() const;

    // Waits until the queue has no job left (done or failed), then returns the PDF files the backend has written, by
    // name; throws std::runtime_error, with the logs, when jobs are still there after `timeoutMs`.
    QStringList waitForPdfs(int timeoutMs = 120000) const;
    // The scheduler's and the backend's messages of errors and of the jobs, for a failure's explanation.
    QString log() const;

private:
    QString path(const QString &relative) const;
    QString lp(const QString &tool, const QStringList &arguments) const;
    void writeConfiguration() const;
    void stop();

    QTemporaryDir m_dir;
    QString m_queue;
    QString m_backendSettings;
    std::optional<QByteArray> m_savedServer;
    QProcess m_scheduler;
};
