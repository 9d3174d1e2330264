/*
 * Runs transfers on throwaway copies of a home folder, interrupts them at a chosen write, sync or
 * unit, and checks what is left once the caller's rerun has recovered. A clean run on one copy
 * counts the points of interruption, and each point tried gets its own fresh copy, so no case sees
 * another's leftovers. Kills happen in a child process that reads its folder and number from the
 * environment. Refusals and rollbacks happen in this process, through observers that act only
 * while they are in scope.
 */
#include "TransferFixture.h"

#include "platform/db/KillingVfs.h"
#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/engine/WriteObserver.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "support/SelfProcess.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/operations/CentralToTablet.h"
#include "transfer/operations/TabletToCentral.h"
#include "transfer/routines/CustomerAccountUpload.h"
#include "transfer/routines/InvoiceUpload.h"
#include "transfer/routines/JournalDownload.h"
#include "transfer/routines/JournalUpload.h"
#include "transfer/routines/StockSerialUpload.h"
#include "transfer/walk/RowBatch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <numeric>
#include <stdexcept>

TransferFixture::TransferFixture()
{
    io::setProgramFolder(QStringLiteral(VR_BIN_DIR));
}

TransferFixture::~TransferFixture()
{
    // The program folder is set outside the fixture object, so it is cleared here or it would
    // outlast the test.
    io::setProgramFolder({});
}

QString TransferFixture::centralFolder() const
{
    return home.uncRoot() + QStringLiteral("/127.0.0.1/KontaroData");
}

const CentralCompany &TransferFixture::company(bool exchange) const
{
    // A call with `exchange` builds again even when a company is already held, so a reference from
    // an earlier call should not be used past it. A later call without it returns whatever was
    // built last.
    if (!m_company || exchange)
        m_company = CentralCompany::build(centralFolder(), QStringLiteral("01"), QStringLiteral(VR_BIN_DIR), exchange);
    return *m_company;
}

QString TransferFixture::tabletFolder() const
{
    return home.path() + QStringLiteral("/TabletData/");
}

void TransferFixture::seedTablet() const
{
    QDir().mkpath(tabletFolder());
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb"}) {
        // A file already there is kept with its rows, so seeding twice does no harm.
        if (!QFileInfo::exists(tabletFile(QString::fromLatin1(name))))
            db::DatabaseCopy::createFrom(QStringLiteral(VR_BIN_DIR "/") + QString::fromLatin1(name),
                                         tabletFile(QString::fromLatin1(name)), 0600);
    }
}

qint64 TransferFixture::tablet(const QString &file, const QString &jetSql, const QVariantList &params) const
{
    db::Database database(tabletFile(file));
    return database.Execute(jetSql, params);
}

// Gives each row as its fields joined by a bar, NULL spelled out so that it differs from an empty
// text. A row C1, NULL, 10 gives "C1|NULL|10", or "C1|10" when the second field is in `leaveOut`.
QStringList TransferFixture::rowsOf(const QString &path, const QString &table, const QStringList &leaveOut)
{
    db::Database database(path);
    auto rows = database.OpenRecordset(QStringLiteral("Select * From ") + table);
    QStringList out;
    for (; !rows->Eof(); rows->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rows->FieldCount(); ++i) {
            if (leaveOut.contains(rows->FieldName(i), Qt::CaseInsensitive))
                continue;
            const QVariant v = rows->value(i);
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    // The select has no order, so the rows are sorted to make two snapshots comparable whatever
    // order they were stored in.
    out.sort();
    return out;
}

// A line with "+" is a row only in `actual`, one with "-" a row only in `expected`; equal lists
// give an empty string, and the tests compare against that.
QString TransferFixture::difference(const QStringList &actual, const QStringList &expected)
{
    QStringList out;
    for (const QString &row : actual)
        if (!expected.contains(row))
            out << QStringLiteral("+ ") + row;
    for (const QString &row : expected)
        if (!actual.contains(row))
            out << QStringLiteral("- ") + row;
    return out.join(QLatin1Char('\n'));
}

QVariant TransferFixture::valueOf(const QString &path, const QString &jetSql, const QVariantList &params)
{
    db::Database database(path);
    auto rows = database.OpenRecordset(jetSql, params);
    // No row gives an invalid QVariant, which reads as 0 through toInt() and as an empty text
    // through toString().
    return rows->Eof() ? QVariant() : rows->value(0);
}

// Repeats the layout that centralFolder() and tabletFolder() use under the home, so a copy can be
// transferred knowing only its root. The last part, 01, has to match the company code given to
// CentralCompany::build.
transfer::TransferPaths TransferFixture::pathsUnder(const QString &folder)
{
    transfer::TransferPaths paths;
    paths.ServerPath = folder + QStringLiteral("/unc/127.0.0.1/KontaroData/01");
    paths.LocalPath = folder + QStringLiteral("/TabletData/");
    return paths;
}

void TransferFixture::copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The rest of the path is appended as it stands, so both folders must end alike, with or
        // without a slash: from "/h" to "/w/kill3", "/h/unc/a.mdb" becomes "/w/kill3/unc/a.mdb".
        // Only files are walked, so an empty folder is not copied, while hidden files are.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// With `enter` the two whole operations run and their answers become exceptions; without it the
// five routines run directly, uploads before the download.
void TransferFixture::transferAs(const transfer::TransferPaths &paths, const QString &digit, bool enter)
{
    const transfer::Terminal terminal(digit);
    if (enter) {
        transfer::TransferScreen none;
        // The answer is checked before the next operation starts, so an upload that was refused or
        // stopped is not followed by a download.
        throwUnlessGone(transfer::TabletToCentral(paths, terminal).run(none));
        throwUnlessGone(transfer::CentralToTablet(paths, terminal).run(none));
        return;
    }
    transfer::JournalUpload(paths, terminal).run();
    transfer::CustomerAccountUpload(paths, terminal).run();
    transfer::StockSerialUpload(paths, terminal).run();
    transfer::InvoiceUpload(paths, terminal).run();
    transfer::JournalDownload(paths, terminal).run();
}

void TransferFixture::throwUnlessGone(const transfer::TransferAnswer &answer)
{
    // Again gets an exception type of its own, so a test can tell a refusal from a transfer that
    // stopped for another reason. Any other answer passes as success.
    if (answer.next == transfer::TransferAnswer::Next::Again)
        throw transfer::TransferRefused(answer.said);
    if (answer.next == transfer::TransferAnswer::Next::Stop)
        throw std::runtime_error(answer.said.toStdString());
}

// Maps full paths to SHA-256 digests, so two results compare only when taken from the same folder.
// A file that cannot be opened is absent from the map.
QMap<QString, QString> TransferFixture::filesUnder(const QString &folder)
{
    QMap<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(
                file.fileName(),
                QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()));
    }
    return files;
}

void TransferFixture::dieAtWrite(int n)
{
    // The observer lasts as long as the child: it dies at the n-th write, or ends with the process.
    static std::optional<db::WriteObserverForTests> dying;
    // SIGKILL cannot be handled, so no destructor or rollback runs and the files stay as they are
    // at that moment. With n = 3 two writes pass and the third ends the process; n = 0 never
    // matches, and the run goes through.
    dying.emplace([n, writes = 0]() mutable {
        if (++writes == n)
            std::raise(SIGKILL);
    });
}

int TransferFixture::writesOf(const std::function<void()> &run)
{
    int writes = 0;
    const db::WriteObserverForTests counting([&] { ++writes; });
    run();
    return writes;
}

// Counts the writes up to the last row check and drops those after it. If the checks come after
// writes 4 and 9 and two more writes follow, writesOf() gives 11 and this gives 9; a run without a
// check gives 0.
int TransferFixture::unitWritesOf(const std::function<void()> &run)
{
    int writes = 0;
    int atLastUnit = 0;
    const db::WriteObserverForTests counting([&] { ++writes; });
    const transfer::RowBatch::RowCheckForTests atUnit([&] { atLastUnit = writes; });
    run();
    return atLastUnit;
}

bool TransferFixture::refuseAtWrite(int n, const std::function<void()> &run)
{
    int counted = 0;
    bool refused = false;
    const db::WriteObserverForTests counting([&] { ++counted; });
    const transfer::RowBatch::RowCheckForTests refusing([&] {
        // A unit can be refused only at its check, so the first check with at least n writes
        // behind it throws. With checks after writes 4 and 9, n = 3 refuses the first and n = 5
        // the second. Later checks pass, and `run` has to absorb the exception, or it leaves this
        // method in place of the result.
        if (!refused && counted >= n) {
            refused = true;
            throw std::runtime_error("refused");
        }
    });
    run();
    return refused;
}

namespace {
const char *kCrashFolder = "VR_TRANSFER_CRASH_FOLDER";
const char *kCrashAt = "VR_TRANSFER_CRASH_AT";
const char *kCrashAtSync = "VR_TRANSFER_CRASH_AT_SYNC";
// The counting run and the child must use the same mask, or sync n would mean a different moment
// in each.
constexpr int kCommitSyncs = killingvfs::Database | killingvfs::Journal | killingvfs::SuperJournal;
} // namespace

// Called first in a child test: it arms the kill before returning the folder, so everything the
// test does afterwards is counted. An empty result means the test was not started by a sweep and
// should skip.
QString TransferFixture::crashChildFolder()
{
    const QString folder = qEnvironmentVariable(kCrashFolder);
    if (folder.isEmpty())
        return folder;
    // The variable the parent set chooses between counting syncs and counting observed writes.
    if (qEnvironmentVariableIsSet(kCrashAtSync)) {
        // SQLite ties a connection to its VFS when the database is opened, so this has to come
        // before the first open.
        killingvfs::install();
        killingvfs::armAtSync(kCommitSyncs, qEnvironmentVariableIntValue(kCrashAtSync));
    } else {
        dieAtWrite(qEnvironmentVariableIntValue(kCrashAt));
    }
    return folder;
}

// Checks the share as a machine that cannot see the tablet's own folder. SQLite names a multi-file
// commit's super-journal after the main file, here on the tablet, and does not roll back a journal
// whose super-journal is missing. Moving these files away therefore shows what another machine
// would make of a half-finished commit.
QStringList TransferFixture::openCentralAsAnotherMachine(const QString &folder)
{
    const QDir tablet(pathsUnder(folder).LocalPath);
    const QString away = folder + QStringLiteral("/out-of-sight");
    QDir().mkpath(away);
    const QStringList superJournals = tablet.entryList(
        {QString::fromLatin1(db::Connection::kMainFileName) + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : superJournals)
        QFile::rename(tablet.filePath(name), away + QLatin1Char('/') + name);
    const QStringList damaged = damagedFiles(folder + QStringLiteral("/unc"));
    // Put back so that the rerun finds the tablet's folder as the kill left it.
    for (const QString &name : superJournals)
        QFile::rename(away + QLatin1Char('/') + name, tablet.filePath(name));
    return damaged;
}

// Lists the record tables that still hold rows, such as "/unc/x/Cari.mdb: 2 vr_claimed". It reads
// through plain read-only SQLite handles instead of the program's own database classes, so looking
// creates no tables.
QStringList TransferFixture::leftRecords(const QString &folder)
{
    QStringList left;
    QDirIterator it(folder, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            for (const char *table : {"vr_received", "vr_claimed", "vr_sending"}) {
                sqlite3_stmt *count = nullptr;
                const QByteArray sql = QByteArrayLiteral("SELECT count(*) FROM ") + table;
                // A database without the table fails at prepare and counts as having no records;
                // sqlite3_finalize accepts the null statement that leaves.
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &count, nullptr) == SQLITE_OK
                    && sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) > 0)
                    left << QStringLiteral("%1: %2 %3")
                                .arg(file.mid(folder.size()))
                                .arg(sqlite3_column_int(count, 0))
                                .arg(QLatin1String(table));
                sqlite3_finalize(count);
            }
        }
        // Outside the success check because a failed open usually still hands back a handle to be
        // closed.
        sqlite3_close(db);
    }
    return left;
}

// Reading a database lets SQLite recover it from a leftover journal first, so this check can
// change the files it looks at.
QStringList TransferFixture::damagedFiles(const QString &folder)
{
    QTemporaryDir elsewhere; // the checking machine's own folder
    QStringList damaged;
    QDirIterator it(folder, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        try {
            // A new connection for each file keeps one file's failure from affecting the next.
            const auto connection = std::make_shared<db::Connection>(elsewhere.path());
            const QString alias = connection->attach(path);
            db::Statement check = connection->prepare(
                QStringLiteral("PRAGMA %1.integrity_check").arg(db::quoteIdentifier(alias)), false);
            const QString verdict = check.next() ? check.value(0).toString() : QStringLiteral("no answer");
            if (verdict != QLatin1String("ok"))
                damaged << path + QStringLiteral(": ") + verdict;
        } catch (const std::exception &e) {
            damaged << path + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return damaged;
}

// The name must be new within `work`, since QFile::copy does not overwrite, and `work` must lie
// outside the home, or the copy would take in itself.
QString TransferFixture::copyOfHome(const QString &work, const QString &name) const
{
    const QString folder = work + QLatin1Char('/') + name;
    copyTree(home.path(), folder);
    return folder;
}

void TransferFixture::killAtEveryWrite(const QString &work, int writes, const QString &child,
                                       const std::function<void(const QString &, int)> &rerun) const
{
    for (int n = 1; n <= writes; ++n) {
        const QString folder = copyOfHome(work, QStringLiteral("kill%1").arg(n));
        auto process = startSelf(child, {{QString::fromLatin1(kCrashFolder), folder},
                                         {QString::fromLatin1(kCrashAt), QString::number(n)}});
        ASSERT_TRUE(process->waitForFinished(60000)) << "write " << n;
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit) << "write " << n;
        // Comes before the rerun, because the tablet's own recovery could hide damage that another
        // machine would have met.
        EXPECT_EQ(openCentralAsAnotherMachine(folder), QStringList()) << "killed at write " << n;
        rerun(folder, n);
        EXPECT_EQ(damagedFiles(folder), QStringList()) << "killed at write " << n;
        EXPECT_EQ(leftRecords(folder), QStringList()) << "killed at write " << n;
    }
}

long TransferFixture::killAtEverySync(const QString &work, const std::function<void(const QString &)> &run,
                                      const QString &child, const std::function<void(const QString &, int)> &rerun,
                                      long most, SweepShare share) const
{
    const QString clean = copyOfHome(work, QStringLiteral("sync-count"));
    killingvfs::install();
    // Number 0 counts the syncs without killing, so the clean run can take place in this process.
    // The count is read before the next arming switches it off.
    killingvfs::armAtSync(kCommitSyncs, 0);
    run(clean);
    const long syncs = killingvfs::syncsCounted(kCommitSyncs);
    killingvfs::armAtSync(0, 0);
    // A long sweep is sampled: a stride prime to the three syncs of a commit (the journal twice, then the file)
    // still meets every kind of sync, in commits all along the run.
    long stride = 1;
    // Takes the smallest stride that keeps the sample near `most` and shares no factor with 6.
    // With 100 syncs and at most 30, stride 3 gives 33, 4 gives 25 but is even, so 5 is used. The
    // division rounds down, so the sample can be one larger than `most`: 104 syncs at stride 5
    // make 21 kills.
    while (syncs / stride > most || (stride > 1 && std::gcd(stride, 6L) != 1))
        ++stride;
    // Parts count from 0 and interleave, so together they cover each sampled sync once. With
    // stride 5 and two parts, part 0 kills at 1, 11, 21 and part 1 at 6, 16, 26. `parts` must be
    // at least 1, or n would not advance.
    for (long n = 1 + share.part * stride; n <= syncs; n += stride * share.parts) {
        const QString folder = copyOfHome(work, QStringLiteral("sync%1").arg(n));
        auto process = startSelf(child, {{QString::fromLatin1(kCrashFolder), folder},
                                         {QString::fromLatin1(kCrashAtSync), QString::number(n)}});
        // An ASSERT can only be used in a function returning void, so a timeout is recorded here
        // and the sweep goes on.
        EXPECT_TRUE(process->waitForFinished(60000)) << "sync " << n;
        EXPECT_EQ(process->exitStatus(), QProcess::CrashExit) << "sync " << n;
        EXPECT_EQ(openCentralAsAnotherMachine(folder), QStringList()) << "killed at sync " << n;
        rerun(folder, int(n));
        EXPECT_EQ(damagedFiles(folder), QStringList()) << "killed at sync " << n;
        EXPECT_EQ(leftRecords(folder), QStringList()) << "killed at sync " << n;
    }
    // This is the number of syncs in the clean run, not of kills, so a caller's lower bound holds
    // however the sweep is sampled or shared.
    return syncs;
}

void TransferFixture::refuseAtEveryWrite(const QString &work, int writes,
                                         const std::function<void(const QString &)> &run,
                                         const std::function<void(const QString &, int)> &rerun) const
{
    // The bookkeeping writes after the last unit (a batch's far records cleared) belong to no unit to refuse.
    const QString counted = copyOfHome(work, QStringLiteral("units"));
    const int unitWrites = unitWritesOf([&] { run(counted); });
    EXPECT_GT(unitWrites, 0);
    EXPECT_LE(unitWrites, writes);
    for (int n = 1; n <= unitWrites; ++n) {
        const QString folder = copyOfHome(work, QStringLiteral("fail%1").arg(n));
        // A false result means the run ended without a check at or after write n, so nothing was
        // refused and the rerun would prove nothing.
        EXPECT_TRUE(refuseAtWrite(n, [&] { run(folder); })) << "write " << n;
        rerun(folder, n);
        EXPECT_EQ(leftRecords(folder), QStringList()) << "refused at write " << n;
    }
}

// Rolls back one connection under one unit, for each unit and each side it writes. A first run
// records the sides; units writing {Tablet.mdb, Cari.mdb} and {Stok.mdb} then make three cases,
// each on its own copy. `run` must return the message of the failure, not throw it.
int TransferFixture::rollBackAtEveryUnit(const QString &work, const std::function<QString(const QString &)> &run,
                                         const std::function<void(const QString &, const QString &)> &rerun) const
{
    // The sides each unit of a clean run writes, each named by the first file written through it: a connection
    // written by a unit, in its batch's transaction.
    const auto insideAUnit = [](const db::Connection &connection) {
        return transfer::RowBatch::rowRunning() && connection.transactionDepth() >= 1;
    };
    std::vector<QStringList> units;
    {
        const QString counted = copyOfHome(work, QStringLiteral("sides"));
        // Weak pointers keep the observer from holding connections open beyond the run; a closed
        // one locks to null and matches no live connection.
        std::vector<std::pair<std::weak_ptr<db::Connection>, QString>> written;
        const db::WriteObserverForTests sides([&](db::Connection &connection, const QString &file) {
            for (const auto &[known, name] : written)
                if (known.lock().get() == &connection)
                    return;
            written.emplace_back(connection.shared_from_this(), QFileInfo(file).fileName());
        });
        const transfer::RowBatch::RowCheckForTests atUnit([&] {
            QStringList sides;
            for (const auto &[known, name] : written)
                if (const auto connection = known.lock(); connection && insideAUnit(*connection))
                    sides << name;
            // A unit without sides is recorded too, so that positions in `units` agree with the
            // checks counted by `reached` below. Clearing `written` starts the next unit afresh.
            units.push_back(sides);
            written.clear();
        });
        run(counted);
    }
    int cases = 0;
    for (std::size_t unit = 0; unit < units.size(); ++unit) {
        for (const QString &side : units[unit]) {
            const QString at = QStringLiteral("unit %1 on %2").arg(unit + 1).arg(side);
            const QString folder = copyOfHome(work, QStringLiteral("rollback%1").arg(++cases));
            std::size_t reached = 0;
            bool rolledBack = false;
            std::weak_ptr<db::Connection> target; // the last to write the side's file
            std::optional<db::WriteObserverForTests> lastToWrite;
            lastToWrite.emplace([&](db::Connection &connection, const QString &file) {
                if (QFileInfo(file).fileName() == side)
                    target = connection.shared_from_this();
            });
            std::optional<transfer::RowBatch::RowCheckForTests> rollingBack;
            rollingBack.emplace([&] {
                const std::shared_ptr<db::Connection> connection = target.lock();
                // The increment stands first in the condition so that it happens at every check,
                // even when the rest is not evaluated. Only the check whose position equals `unit`
                // goes on to roll back.
                if (reached++ != unit || !connection || !insideAUnit(*connection))
                    return;
                rolledBack = true;
                // Sent through the raw handle, not the connection's own methods, as SQLite may
                // roll back by itself when the disk is full. The exception that follows carries
                // the error such a write would report.
                sqlite3_exec(connection->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw db::DatabaseError(db::DatabaseError::Code::Sql, QStringLiteral("database or disk is full"));
            });
            const QString said = run(folder);
            // Both observers are removed before the rerun, so it runs undisturbed.
            rollingBack.reset();
            lastToWrite.reset();
            EXPECT_TRUE(rolledBack) << at.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Geri Alındı"))) << at.toStdString() << ": " << said.toStdString();
            rerun(folder, at);
            EXPECT_EQ(leftRecords(folder), QStringList()) << at.toStdString();
        }
    }
    // Lets the caller check that the sweep had cases at all.
    return cases;
}

QStringList TransferFixture::rowsOfTables(const QString &folder, std::initializer_list<Table> tables)
{
    const transfer::TransferPaths paths = pathsUnder(folder);
    QStringList all;
    for (const auto &[kind, file, table] : tables) {
        const QString path = transfer::transferPath(kind, paths, QString::fromLatin1(file));
        // The prefix tells which table a row came from, as in "Cari.mdb:CariKartlar:". Tables keep
        // the order given and rows are sorted within each, so two folders read with the same list
        // compare directly.
        const QString prefix = path.section(QLatin1Char('/'), -1) + QLatin1Char(':') + QString::fromLatin1(table)
                               + QLatin1Char(':');
        for (const QString &row : rowsOf(path, QString::fromLatin1(table)))
            all << prefix + row;
    }
    return all;
}

// Returns the finished copy to take the expected rows from, and sets `writes` to the number of
// kills a write sweep needs.
QString TransferFixture::cleanRun(const QString &work, const std::function<void(const QString &)> &run,
                                  int &writes) const
{
    const QString clean = copyOfHome(work, QStringLiteral("clean"));
    writes = writesOf([&] { run(clean); });
    // The uninterrupted run must leave no records itself, or those found after a kill would say
    // nothing about the recovery.
    EXPECT_EQ(leftRecords(clean), QStringList());
    return clean;
}
