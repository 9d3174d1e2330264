#include "transfer/registry/TerminalRegistry.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/FileTables.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/io/RegularFile.h"
#include "transfer/failures/FailureCause.h"
#include "transfer/registry/FolderNumbers.h"
#include "transfer/registry/ReceivedCounts.h"
#include "transfer/registry/RecordsHandover.h"
#include "transfer/share/FilePlacement.h"
#include "transfer/share/FolderGeneration.h"
#include "transfer/share/FolderIdentity.h"
#include "transfer/share/ShareTemporary.h"
#include "transfer/walk/RegistryReads.h"
#include "transfer/walk/TransferSession.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <stdexcept>

namespace transfer {

namespace {

const QString kSuffix = QStringLiteral("new");
const QString kDefinition = QStringLiteral("CREATE TABLE IF NOT EXISTS %1") + QLatin1String(RegistryReads::kTable)
                            + QStringLiteral(" (Kimlik TEXT PRIMARY KEY, Terminal TEXT UNIQUE, Devralan TEXT, "
                                             "Kusak INTEGER, Jeton TEXT, Alinan TEXT)");
// The take-overs whose records are not yet handed over in every far file (see RecordsHandover).
const QString kHandovers = QStringLiteral("CREATE TABLE IF NOT EXISTS %1")
                           + QLatin1String(RegistryReads::kHandoversTable)
                           + QStringLiteral(" (Eski TEXT PRIMARY KEY, Yeni TEXT)");
const QString kRegistryName = QString::fromLatin1(TerminalRegistry::kFileName);

using Reads = RegistryReads;

// A statement on a table of the registry (%1), its placeholders bound to texts.
void run(const db::Database &registry, const QString &sql, const QStringList &values,
         const char *name = RegistryReads::kTable)
{
    db::Statement statement = registry.connection()->prepare(sql.arg(Reads::table(registry, name)));
    for (int i = 0; i < values.size(); ++i)
        statement.bind(i + 1, values.at(i));
    statement.run();
}

bool hasColumn(const db::Database &registry, const QString &column)
{
    db::Statement info = registry.connection()->prepare(QStringLiteral("PRAGMA %1.table_info(%2)")
                                                            .arg(db::quoteIdentifier(registry.alias()),
                                                                 QLatin1String(RegistryReads::kTable)),
                                                        false);
    while (info.next())
        if (info.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A registry of an earlier version lacks the generations' columns: they are added, empty (no folder has one yet).
void addGenerations(const db::Database &registry)
{
    for (const char *column : {"Kusak INTEGER", "Jeton TEXT", "Alinan TEXT"}) {
        const QString definition = QString::fromLatin1(column);
        if (!hasColumn(registry, definition.section(QLatin1Char(' '), 0, 0)))
            registry.connection()->exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Reads::table(registry), definition));
    }
}

// The registry's mark of a folder identity, none when it keeps none (a folder that never transferred since
// generations were kept, or a registry made anew).
std::optional<GenerationMark> markOf(const db::Database &registry, const QString &id)
{
    db::Statement select = registry.connection()->prepare(
        QStringLiteral("SELECT Kusak, Jeton FROM %1 WHERE Kimlik = ? AND Kusak IS NOT NULL")
            .arg(Reads::table(registry)),
        false);
    select.bind(1, id);
    if (!select.next())
        return std::nullopt;
    return GenerationMark{select.value(0).toLongLong(), select.value(1).toString(), {}};
}

enum class Standing {
    InStep, // the folder is where the registry says, or the registry knows nothing of it
    Ahead,  // the folder raised its generation and was stopped before the registry's commit
    Behind, // an older copy of the folder that went on (a backup put back, or a copy that fell behind)
    Copy,   // a copy of the folder that went on, at its generation or past it on another token
};

Standing standingOf(const std::optional<GenerationMark> &registered, const GenerationMark &folder)
{
    if (!registered || (folder.generation == registered->generation && folder.token == registered->token))
        return Standing::InStep;
    if (folder.generation == registered->generation + 1 && folder.basis == registered->token)
        return Standing::Ahead;
    return folder.generation < registered->generation ? Standing::Behind : Standing::Copy;
}

// Refuses a folder that is a copy of another of its identity that went on, or an older copy of itself.
void refuseCopies(const GenerationMark &own, const std::optional<GenerationMark> &registered)
{
    const Standing standing = standingOf(registered, own);
    if (standing == Standing::Behind || standing == Standing::Copy)
        throw TransferRefused(
            QStringLiteral("Bu Tablet, Aynı Kimlikle Sonradan Aktarım Yapmış Bir Tabletin %1 (%2: %3. Aktarım, %4: %5. "
                           "Aktarım), Aktarım Yapılmadı.\nYönetici Devam Edecek Tablette \"Terminal Devral\" "
                           "Yapmalı; Öbür Tablet Bir Daha Aktarım Yapamaz.")
                .arg(standing == Standing::Behind ? QStringLiteral("Kopyası Ya Da Eski Bir Yedeği")
                                                  : QStringLiteral("Kopyası"),
                     QString::fromLatin1(FolderGeneration::kFileName))
                .arg(own.generation)
                .arg(kRegistryName)
                .arg(registered->generation));
}

// The folder's generation raised, in the folder first (written whole and synced) and then in the registry's open
// transaction; a folder that is a copy of another of its identity, or an older copy of itself, is refused with
// nothing written.
void raiseGeneration(const db::Database &registry, const QString &folder, const QString &id)
{
    const std::optional<GenerationMark> registered = markOf(registry, id);
    const GenerationMark own = FolderGeneration::of(folder, id);
    refuseCopies(own, registered);
    const GenerationMark raised = FolderGeneration::raisedFrom(registered ? *registered : own);
    FolderGeneration::write(folder, id, raised);
    run(registry, QStringLiteral("INSERT OR IGNORE INTO %1 (Kimlik) VALUES (?)"), {id});
    run(registry, QStringLiteral("UPDATE %1 SET Kusak = ?, Jeton = ? WHERE Kimlik = ?"),
        {QString::number(raised.generation), raised.token, id});
}

// What the share gave the folder so far (see ReceivedCounts), as the registry keeps it for its identity.
void noteCounts(const db::Database &registry, const QString &id, const ReceivedCounts::Counts &counts)
{
    run(registry, QStringLiteral("UPDATE %1 SET Alinan = ? WHERE Kimlik = ?"), {ReceivedCounts::toText(counts), id});
}

ReceivedCounts::Counts countsOf(const db::Database &registry, const QString &id)
{
    return ReceivedCounts::fromText(
        Reads::texts(registry, QStringLiteral("SELECT Alinan FROM %1 WHERE Kimlik = ?"), {id}).value(0));
}

void hold(const db::Database &registry, const QString &id, const QString &terminal)
{
    run(registry, QStringLiteral("INSERT OR IGNORE INTO %1 (Kimlik) VALUES (?)"), {id});
    run(registry, QStringLiteral("UPDATE %1 SET Terminal = ?, Devralan = NULL WHERE Kimlik = ?"), {terminal, id});
}

} // namespace

TerminalRegistry::TerminalRegistry(TransferPaths paths, TransferProgress progress)
    : m_paths(std::move(paths)), m_progress(std::move(progress))
{
}

void TerminalRegistry::change(const std::function<void(db::Database &, const QString &)> &change) const
{
    const QString id = FolderIdentity::of(transferPath(PathKind::LocalFile, m_paths));
    const QString path = transferPath(PathKind::ExchangeFile, m_paths, kRegistryName);
    // Only where nothing at all stands under the name: a link there (even one leading nowhere) is the file, refused
    // by name when opened.
    if (io::RegularFile(path).missing()) {
        // Made whole under a name of this run's own, and given its name only while no other tablet's is there.
        ShareTemporary::removeDead(path, kSuffix);
        const QString temporary = ShareTemporary::nameFor(path, kSuffix);
        try {
            db::DatabaseCopy::prepareNew(temporary, {kDefinition.arg(QString()), kHandovers.arg(QString())});
        } catch (...) {
            QFile::remove(temporary);
            throw;
        }
        if (!placeWithoutReplacing(temporary, path) && !QFileInfo::exists(path))
            throw std::runtime_error("the terminal registry could not be placed");
    }
    Reads::requireOwnTable(path);
    const TransferSession session(transferPath(PathKind::LocalFile, m_paths), m_progress);
    db::Database registry = session.open(path);
    db::Transaction transaction(db::Transaction::Lock::WrittenFiles, {registry});
    const QString schema = db::quoteIdentifier(registry.alias()) + QLatin1Char('.');
    registry.connection()->exec(kDefinition.arg(schema));
    registry.connection()->exec(kHandovers.arg(schema));
    addGenerations(registry);
    change(registry, id);
    transaction.commit();
}

void TerminalRegistry::completeHandovers() const
{
    QList<RecordsHandover::Move> moves;
    change([&](db::Database &registry, const QString &) {
        db::Statement pending = registry.connection()->prepare(
            QStringLiteral("SELECT Eski, Yeni FROM %1").arg(Reads::table(registry, Reads::kHandoversTable)), false);
        while (pending.next())
            moves.append({pending.value(0).toString(), pending.value(1).toString()});
    });
    if (moves.isEmpty())
        return;
    RecordsHandover::handOver(m_paths, moves, m_progress);
    change([&](db::Database &registry, const QString &) {
        for (const auto &[from, to] : std::as_const(moves))
            run(registry, QStringLiteral("DELETE FROM %1 WHERE Eski = ? AND Yeni = ?"), {from, to},
                Reads::kHandoversTable);
    });
}

void TerminalRegistry::enter(const Terminal &terminal) const
{
    confirm(terminal, [&](db::Database &registry, const QString &id) {
        if (Reads::holderOf(registry, terminal.digit()) != id)
            hold(registry, id, terminal.digit());
    });
    // Every upload: an Index.mdb put back from a backup would otherwise draw identifiers the share already holds.
    FolderNumbers::continuePastShare(m_paths, terminal, m_progress);
}

void TerminalRegistry::confirm(const Terminal &terminal) const
{
    confirm(terminal, [](db::Database &, const QString &) {});
}

void TerminalRegistry::confirm(const Terminal &terminal,
                               const std::function<void(db::Database &, const QString &)> &then) const
{
    const QString folder = transferPath(PathKind::LocalFile, m_paths);
    const ReceivedCounts::Counts counts = ReceivedCounts::of(m_paths, m_progress);
    change([&](db::Database &registry, const QString &id) {
        Reads::requireFree(registry, id, terminal.digit());
        raiseGeneration(registry, folder, id);
        noteCounts(registry, id, counts);
        then(registry, id);
    });
    // Before any step settles its records: they may still name a folder this one took over.
    completeHandovers();
}

void TerminalRegistry::check() const
{
    const QString path = transferPath(PathKind::ExchangeFile, m_paths, kRegistryName);
    if (io::RegularFile(path).missing())
        return;
    Reads::requireOwnTable(path);
    const QString folder = transferPath(PathKind::LocalFile, m_paths);
    const QString id = FolderIdentity::of(folder);
    const TransferSession session(folder, m_progress);
    const db::Database registry = session.open(path);
    if (!db::hasTable(registry, QLatin1String(Reads::kTable)))
        return;
    if (hasColumn(registry, QStringLiteral("Kusak")))
        refuseCopies(FolderGeneration::of(folder, id), markOf(registry, id));
}

void TerminalRegistry::noteReceived() const
{
    const QString folder = transferPath(PathKind::LocalFile, m_paths);
    const ReceivedCounts::Counts counts = ReceivedCounts::of(m_paths, m_progress);
    change([&](db::Database &registry, const QString &id) {
        // Only the folder that went on speaks for its identity.
        if (!Reads::takenOver(registry, id)
            && standingOf(markOf(registry, id), FolderGeneration::of(folder, id)) == Standing::InStep)
            noteCounts(registry, id, counts);
    });
}

QString TerminalRegistry::takeOver(const Terminal &terminal) const
{
    const QString folder = transferPath(PathKind::LocalFile, m_paths);
    const QString fresh = FolderIdentity::drawn();
    const ReceivedCounts::Counts counts = ReceivedCounts::of(m_paths, m_progress);
    QString lacking;
    change([&](db::Database &registry, const QString &former) {
        // Whose records pass to the folder: the number's holder's, and the folder's own unless it is a copy of
        // another that went on with that identity; with them those of every folder either took over.
        QSet<QString> handed;
        if (const QString holder = Reads::holderOf(registry, terminal.digit()); !holder.isEmpty())
            handed.insert(holder);
        const Standing standing = standingOf(markOf(registry, former), FolderGeneration::of(folder, former));
        if (standing == Standing::InStep || standing == Standing::Ahead)
            handed.insert(former);
        // An older copy of itself put back: what the share gave the folder since is said, and not given again.
        if (standing == Standing::Behind)
            lacking = ReceivedCounts::lacking(countsOf(registry, former), counts);
        for (qsizetype before = -1; before != handed.size();) {
            before = handed.size();
            for (const QString &id : QStringList(handed.begin(), handed.end()))
                for (const QString &earlier :
                     Reads::texts(registry, QStringLiteral("SELECT Kimlik FROM %1 WHERE Devralan = ?"), {id}))
                    handed.insert(earlier);
        }
        for (const QString &id : std::as_const(handed)) {
            run(registry, QStringLiteral("INSERT OR IGNORE INTO %1 (Kimlik) VALUES (?)"), {id});
            run(registry, QStringLiteral("UPDATE %1 SET Terminal = NULL, Devralan = ? WHERE Kimlik = ?"), {fresh, id});
            run(registry, QStringLiteral("UPDATE %1 SET Yeni = ? WHERE Yeni = ?"), {fresh, id}, Reads::kHandoversTable);
            run(registry, QStringLiteral("INSERT OR REPLACE INTO %1 (Eski, Yeni) VALUES (?, ?)"), {id, fresh},
                Reads::kHandoversTable);
        }
        hold(registry, fresh, terminal.digit());
        noteCounts(registry, fresh, counts);
    });
    // The registry names the new identity before the folder does: a kill between the two leaves the folder under its
    // former identity, taken over, and the administrator's take-over run again hands the new one over in its turn.
    FolderIdentity::replace(folder, fresh);
    completeHandovers();
    FolderNumbers::continuePastShare(m_paths, terminal, m_progress);
    return lacking;
}

} // namespace transfer
