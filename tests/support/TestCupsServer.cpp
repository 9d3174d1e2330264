/*
 * Runs a private CUPS scheduler in a temporary folder, with one queue whose backend writes PDF
 * files into the "out" folder. The constructor writes the configuration, points this process and
 * its children at the scheduler's socket, starts cupsd and adds the queue once the socket exists;
 * stop() undoes this. A test asks unavailableReason() first, prints to the queue, then collects
 * the files with waitForPdfs(). Failures while starting or waiting are thrown, mostly with the
 * ends of the logs from log() attached.
 */
#include "support/TestCupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kScheduler = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kModel = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
// The backend reads "cups-pdf-<name>.conf" here for a queue whose device is "cups-pdf:/<name>".
const QString kBackendSettingsFolder = QStringLiteral("/etc/cups");

// The flush brings out write errors, such as a full disk, that QFile's buffer would otherwise hide
// until the file closes.
void writeFile(const QString &name, const QString &text)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush())
        throw std::runtime_error("cannot write " + name.toStdString());
}

// The last pieces of a file, or the whole of it when it is shorter. A file that cannot be opened
// gives an empty text, so log() works even before the scheduler has written anything.
QString tail(const QString &name, int lines)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList all = QString::fromUtf8(file.readAll()).split(u'\n');
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(u'\n');
}

} // namespace

// Checks one need after another and returns the first that is not met; an empty text means that
// none of these checks found an obstacle.
QString TestCupsServer::unavailableReason()
{
    if (::geteuid() != 0)
        return QStringLiteral("a private CUPS scheduler needs root, which runs its backends");
    for (const QString &needed : {kScheduler, kBackend, kModel}) {
        if (!QFileInfo::exists(needed))
            return needed + QStringLiteral(" is missing (cups, printer-driver-cups-pdf)");
    }
    for (const char *tool : {"lpadmin", "lpstat"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool) + QStringLiteral(" is missing (cups-client)");
    }
    // Where this list cannot be opened, as on a system without AppArmor, confinement is not taken
    // as an obstacle.
    QFile profiles(QStringLiteral("/sys/kernel/security/apparmor/profiles"));
    if (profiles.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : profiles.readAll().split('\n')) {
            // The blank after the path makes it match a whole profile name: "/usr/sbin/cupsd
            // (enforce)" counts, a profile below it such as "/usr/sbin/cupsd//third_party
            // (enforce)" does not.
            if ((line.startsWith(kScheduler.toUtf8() + ' ') || line.startsWith(kBackend.toUtf8() + ' '))
                && line.contains("(enforce)"))
                return QStringLiteral("AppArmor confines CUPS to the system's folders: ") + QString::fromUtf8(line);
        }
    }
    return {};
}

TestCupsServer::TestCupsServer(const QString &queue)
    : m_dir(QDir::temp().filePath(QStringLiteral("vr-cups-XXXXXX"))), m_queue(queue)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the CUPS scheduler");
    // The temporary folder's unique name also names the backend's settings file and the queue's
    // device, which ties the two together and keeps servers running side by side apart.
    const QString name = QFileInfo(m_dir.path()).fileName();
    m_backendSettings = QDir(kBackendSettingsFolder).filePath(QStringLiteral("cups-pdf-%1.conf").arg(name));
    writeConfiguration();

    // Saved before it is overwritten, for stop() to restore. The variable steers lpadmin and
    // lpstat, which run as children and inherit it.
    m_savedServer = qEnvironmentVariableIsSet("CUPS_SERVER") ? std::optional(qgetenv("CUPS_SERVER")) : std::nullopt;
    qputenv("CUPS_SERVER", path(QStringLiteral("run/cups.sock")).toUtf8());
    // The client library keeps the server it first used; this sets it anew (and drops its connection).
    cupsSetServer(path(QStringLiteral("run/cups.sock")).toUtf8().constData());

    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    m_scheduler.setStandardOutputFile(path(QStringLiteral("log/cupsd.out")));
    // Set before the start, since it runs in the child just before cupsd takes over: the kernel
    // then ends cupsd with SIGTERM if this test process dies without reaching the destructor.
    m_scheduler.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground, so m_scheduler follows the scheduler itself and state()
    // and terminate() apply to it.
    m_scheduler.start(kScheduler, {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("etc/cupsd.conf")),
                                   QStringLiteral("-s"), path(QStringLiteral("etc/cups-files.conf"))});
    try {
        if (!m_scheduler.waitForStarted(10000))
            throw std::runtime_error("cupsd did not start: " + m_scheduler.errorString().toStdString());
        // The socket is there once the scheduler listens; a queue can be added then.
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(path(QStringLiteral("run/cups.sock")))) {
            // A scheduler that has already ended fails at once, without waiting out the ten
            // seconds.
            if (m_scheduler.state() == QProcess::NotRunning || deadline.hasExpired())
                throw std::runtime_error("cupsd did not come up\n" + log().toStdString());
            QThread::msleep(20);
        }
        // The backend takes PostScript only. Of the print system's PDF-to-PostScript converters, Cairo's keeps the
        // most of the text layer (the Latin-1 letters; the others stay glyphs on the page without their text).
        lp(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                       QStringLiteral("cups-pdf:/") + name, QStringLiteral("-P"), kModel,
                                       QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")});
    } catch (...) {
        // The destructor does not run when the constructor throws, so the scheduler, the settings
        // file and the environment are put right here.
        stop();
        throw;
    }
}

TestCupsServer::~TestCupsServer()
{
    stop();
}

// Shared by the destructor and the constructor's failure path, so it must cope with a scheduler
// that never started.
void TestCupsServer::stop()
{
    if (m_scheduler.state() != QProcess::NotRunning) {
        // SIGTERM gives cupsd five seconds to end in order before it is killed.
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000)) {
            m_scheduler.kill();
            m_scheduler.waitForFinished(5000);
        }
    }
    // This file lies outside the temporary folder, whose removal would leave it behind.
    QFile::remove(m_backendSettings);
    if (m_savedServer)
        qputenv("CUPS_SERVER", *m_savedServer);
    else
        qunsetenv("CUPS_SERVER");
    // Null sends the client library back to its default server. The variable is restored first
    // because that default is read from CUPS_SERVER.
    cupsSetServer(nullptr);
}

QString TestCupsServer::path(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString TestCupsServer::outputFolder() const
{
    return path(QStringLiteral("out"));
}

void TestCupsServer::writeConfiguration() const
{
    // The filters run as the user lp: they pass through the folder to the spool, and nothing else is theirs. The
    // socket's folder is root's alone, so only this test reaches the open policy below.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    for (const char *folder : {"etc", "spool", "cache", "state", "log", "run", "out", "pdf-spool"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    QFile::setPermissions(path(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // arg() replaces every %1 in the text, so one argument fills all the paths.
    writeFile(path(QStringLiteral("etc/cups-files.conf")),
              QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                             "Printcap %1/state/printcap\nSystemGroup root\nUser lp\nGroup lp\n")
                  .arg(m_dir.path()));
    // With abort-job a job that fails leaves the queue instead of holding it up, so waitForPdfs()
    // then returns without that job's PDF.
    writeFile(path(QStringLiteral("etc/cupsd.conf")),
              QStringLiteral("Listen %1/run/cups.sock\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                             "ErrorPolicy abort-job\nDefaultPolicy open\n"
                             "<Policy open>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
                  .arg(m_dir.path()));
    // "Out" must stay the folder outputFolder() names, and "Log" the one where log() looks for the
    // backend's files.
    writeFile(m_backendSettings, QStringLiteral("Out %1/out\nSpool %1/pdf-spool\nLog %1/log\n"
                                                "Grp root\nLogType 3\n")
                                     .arg(m_dir.path()));
}

// Runs a CUPS client tool and returns its standard output. A tool that does not start, takes over
// 30 seconds, crashes or exits with another code than 0 is thrown as an error.
QString TestCupsServer::lp(const QString &tool, const QStringList &arguments) const
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(tool.toStdString() + " " + arguments.join(u' ').toStdString()
                                 + " failed: " + QString::fromUtf8(process.readAllStandardError()).toStdString() + "\n"
                                 + log().toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Call it after the jobs are submitted: an empty queue counts as finished, so an earlier call
// returns at once.
QStringList TestCupsServer::waitForPdfs(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // lpstat -o lists the jobs not yet completed. A job leaves that list after its backend has
    // ended, so its PDF is whole by then.
    while (!lp(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue}).trimmed().isEmpty()) {
        if (deadline.hasExpired())
            throw std::runtime_error("the jobs did not leave " + m_queue.toStdString() + "\n" + log().toStdString());
        QThread::msleep(50);
    }
    return QDir(outputFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QString TestCupsServer::log() const
{
    QString out = QStringLiteral("--- cupsd ---\n") + tail(path(QStringLiteral("log/cupsd.out")), 20)
                  + QStringLiteral("\n--- cupsd error_log ---\n") + tail(path(QStringLiteral("log/error_log")), 40);
    // The backend's logs are found by pattern, and there are none until it has run.
    for (const QString &name : QDir(path(QStringLiteral("log"))).entryList({QStringLiteral("cups-pdf*")}))
        out += QStringLiteral("\n--- %1 ---\n").arg(name) + tail(path(QStringLiteral("log/")) + name, 40);
    return out;
}
