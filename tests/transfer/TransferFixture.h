#pragma once

#include "CentralCompany.h"

#include "support/TempHome.h"
#include "transfer/operations/TransferAnswer.h"
#include "transfer/share/TransferPaths.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>

// A temporary home with company 01 under the default central path "\\127.0.0.1\KontaroData\01", and the templates as
// the program folder. It needs no window: the tests of Tesvira's window add it (see window/TesviraWindow.h).
// A share of a crash sweep's kill points (see TransferFixture::killAtEverySync).
struct SweepShare
{
    long part = 0;
    long parts = 1;
};

class TransferFixture : public ::testing::Test
{
public:
    // A tablet and a company laid out under one folder as Linux paths (for copies of a whole home), and such a copy.
    static transfer::TransferPaths pathsUnder(const QString &folder);
    static void copyTree(const QString &from, const QString &to);
    // "Tablet -> Merkez" and then "Merkez -> Tablet" on the terminal of `digit`. With `enter`, as Tesvira runs them
    // (their operations: the registry entered and confirmed, the stock totals after the download), a refusal thrown
    // as TransferRefused; without, their routines alone, the registry left out.
    static void transferAs(const transfer::TransferPaths &paths, const QString &digit, bool enter);
    // Throws what an operation's answer says when it did not go: TransferRefused (refused, nothing written), or
    // std::runtime_error (stopped).
    static void throwUnlessGone(const transfer::TransferAnswer &answer);
    // In a crash test's child: the process dies at the n-th row written from now on.
    static void dieAtWrite(int n);
    // The number of rows `run` writes.
    static int writesOf(const std::function<void()> &run);
    // The number of rows `run` writes up to the end of its last unit (see RowBatch): the writes a unit can be refused
    // at.
    static int unitWritesOf(const std::function<void()> &run);
    // Runs `run` with the unit that makes the n-th write from now on refused (rolled back alone); true when one was.
    static bool refuseAtWrite(int n, const std::function<void()> &run);

    // Crash tests. The child test of a crash test runs its transfer on the folder this returns, set to die at the
    // write its parent names; outside a crash test's child it returns an empty folder and sets nothing.
    static QString crashChildFolder();

protected:
    TransferFixture();
    ~TransferFixture() override;

    // The central data folder (local path) and company 01 in it, built on first use.
    QString centralFolder() const;
    const CentralCompany &company(bool exchange = false) const;
    // "C:\TabletData\" as a local path, and the tablet's databases seeded from the templates as the sales
    // program's first start leaves them (journal included).
    QString tabletFolder() const;
    void seedTablet() const;
    QString tabletFile(const QString &name) const { return tabletFolder() + name; }

    qint64 tablet(const QString &file, const QString &jetSql, const QVariantList &params = {}) const;
    // Every row of a table, each as "v1|v2|...", sorted: what "no row lost or doubled" compares. Fields named in
    // `leaveOut` are not shown.
    static QStringList rowsOf(const QString &path, const QString &table, const QStringList &leaveOut = {});
    // The rows one side has and the other lacks ("+ row", "- row"), readable in a failure message.
    static QString difference(const QStringList &actual, const QStringList &expected);
    // The first column of the first row of a select (Null when none).
    static QVariant valueOf(const QString &path, const QString &jetSql, const QVariantList &params = {});

    transfer::TransferPaths paths() const { return {}; }

    // The rows of tables in a copy of the home (`folder`), each as "<file>:<table>:<row>", the file named as it lies
    // on disk ("Cari.mdb" on the tablet, "01Cari.mdb" in the company): what a crash test compares with a clean run.
    using Table = std::tuple<transfer::PathKind, const char *, const char *>;
    static QStringList rowsOfTables(const QString &folder, std::initializer_list<Table> tables);
    // The run a crash test compares with: `run` on the home copied to `work`/"clean"; returns that copy and the
    // number of writes the run made.
    QString cleanRun(const QString &work, const std::function<void(const QString &folder)> &run, int &writes) const;
    // The home copied to `work`/`name`: what a crash test breaks, one copy per write.
    QString copyOfHome(const QString &work, const QString &name) const;
    // For each write n of `writes`: on a fresh copy of the home, the child test `child` dies at its n-th write;
    // another machine then opens the central files (see openCentralAsAnotherMachine), which must be whole, then
    // `rerun(folder, n)` runs the transfer again and compares the copy with a clean run; every file is then whole.
    void killAtEveryWrite(const QString &work, int writes, const QString &child,
                          const std::function<void(const QString &folder, int n)> &rerun) const;
    // The same for each sync of a commit (a file's journal, a super-journal, a file) that `run` makes on a clean
    // copy, the child test `child` dying just before that sync is carried out (a run of more than `most` syncs
    // sampled, every kind among them). Returns the number of syncs the run makes. A long sweep can be shared out
    // among `parts` tests that run side by side, each taking every parts-th of the syncs from `part` (0-based).
    static constexpr long kMostSyncKills = 40;
    long killAtEverySync(const QString &work, const std::function<void(const QString &folder)> &run,
                         const QString &child, const std::function<void(const QString &folder, int n)> &rerun,
                         long most = kMostSyncKills, SweepShare share = {}) const;
    // Another machine opens every central file (everything under the copy's share) before the tablet starts again:
    // the super-journals in the tablet's folder are out of its sight meanwhile, as they are on that machine, so a
    // hot journal that names one is taken for stale. Returns the central files it found damaged (none, when no
    // central file depends on the tablet's folder); the tablet's folder is then as it was.
    static QStringList openCentralAsAnotherMachine(const QString &folder);
    // Every file under a folder (hidden ones too) by a hash of its bytes: what "nothing written" compares.
    static QMap<QString, QString> filesUnder(const QString &folder);
    // The database files under a folder that fail the engine's integrity check, each with its first complaint.
    static QStringList damagedFiles(const QString &folder);
    // The records the transfers keep while a row is between its two commits (keys and claims in the central and
    // shared files, batch records and uploads in flight on the tablet), left in the database files under a folder:
    // "<file>: <n> <table>".
    // Once every row of a run has both its commits, there is none.
    static QStringList leftRecords(const QString &folder);
    // For each write n of `writes` up to the end of the last unit: on a fresh copy of the home, `run` has the unit of
    // its n-th write refused, then `rerun(folder, n)` runs the transfer again and compares the copy with a clean run.
    void refuseAtEveryWrite(const QString &work, int writes, const std::function<void(const QString &folder)> &run,
                            const std::function<void(const QString &folder, int n)> &rerun) const;

    // For each unit of `run` (see RowBatch) and each side it writes (a connection: the tablet's files, or one
    // central file): on a fresh copy of the home, the engine rolls that side's whole transaction back as the unit
    // ends, as after a full disk or an I/O error, and the unit fails. `run` returns the routines' messages, which must
    // say that a batch was rolled back; then `rerun(folder, at)` runs the transfer again and compares the copy with
    // a clean run. Returns the number of cases tried.
    int rollBackAtEveryUnit(const QString &work, const std::function<QString(const QString &folder)> &run,
                            const std::function<void(const QString &folder, const QString &at)> &rerun) const;

    TempHome home;

private:
    mutable std::optional<CentralCompany> m_company;
};
