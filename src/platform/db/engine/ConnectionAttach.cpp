// Attaching and detaching the folder's files: the checks a file passes first, its alias, the engine's limit on
// attached files.
#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/TypeCheckUpgrade.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/files/OpenFileNames.h"
#include "platform/db/files/SchemaCheck.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace db {

namespace {

QString canonicalFile(const QString &localPath)
{
    const QFileInfo info(localPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

int Connection::maxAttachedFiles() const
{
    return sqlite3_limit(handle(), SQLITE_LIMIT_ATTACHED, -1);
}

QString Connection::newAlias(const QString &localPath) const
{
    QString base;
    for (const QChar c : QFileInfo(localPath).completeBaseName().toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            base += c;
        else
            base += QLatin1Char('_');
    }
    if (base.isEmpty() || base.front().isDigit())
        base.prepend(QLatin1Char('f'));
    auto taken = [this](const QString &name) {
        if (name == QLatin1String("main") || name == QLatin1String("temp"))
            return true;
        for (const Attachment &a : m_attached)
            if (a.alias == name)
                return true;
        return false;
    };
    QString alias = base;
    for (int n = 2; taken(alias); ++n)
        alias = base + QLatin1Char('_') + QString::number(n);
    return alias;
}

QString Connection::attach(const QString &localPath)
{
    handle();
    // A path given as it was attached (databases resolve theirs first) needs no second resolution.
    for (const Attachment &a : m_attached)
        if (a.file == localPath)
            return a.alias;
    if (QFileInfo(localPath).isSymLink())
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a data file: a link"), {},
                            localPath);
    const QString file = canonicalFile(localPath);
    for (const Attachment &a : m_attached)
        if (a.file == file)
            return a.alias;
    FileState state = inspectDatabaseFile(file);
    // A file another tool left in WAL mode is put back, where it may be written: WAL does not work on the share.
    if (state == FileState::WalMode && m_readOnlyReason.isEmpty() && leaveWalMode(file))
        state = inspectDatabaseFile(file);
    switch (state) {
    case FileState::Missing:
    case FileState::Folder:
        throw DatabaseError(DatabaseError::Code::FileNotFound, QStringLiteral("Database file not found"), {}, file);
    case FileState::Empty:
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a database: the file is empty"), {},
                            file);
    case FileState::NotADatabase:
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a database"), {}, file);
    case FileState::Truncated:
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: the file is cut short"), {}, file);
    case FileState::Damaged:
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: its header is damaged"), {}, file);
    case FileState::NotAFile:
    case FileState::Link:
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a data file: not a regular file"),
                            {}, file);
    case FileState::WalMode:
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a usable database: it is in WAL mode"), {}, file);
    case FileState::Usable:
        break;
    }
    if (const QString other = OpenFileNames::otherNameOf(file); !other.isEmpty())
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QLatin1String(OpenFileNames::kRefusal) + QStringLiteral(" (%1)").arg(other), {}, file);
    if (inTransaction())
        throw DatabaseError(DatabaseError::Code::Transaction,
                            QStringLiteral("A database file cannot be opened inside a transaction; open it before "
                                           "the transaction begins"),
                            {}, file);
    // Before the engine loads its schema, which runs part of it; waiting for another program's commit as this
    // connection's statements wait.
    checkSchemaBeforeLoad(file, [this](int count) { return waitOnBusy(count); });

    const int limit = maxAttachedFiles();
    if (m_attached.size() >= limit) {
        QStringList open;
        for (const Attachment &a : m_attached)
            open << QFileInfo(a.file).fileName();
        throw DatabaseError(DatabaseError::Code::TooManyFiles,
                            QStringLiteral("A data folder connection holds at most %1 database files (open: %2)")
                                .arg(limit)
                                .arg(open.join(QStringLiteral(", "))),
                            {}, file);
    }

    const QString alias = newAlias(file);
    // mode=rw: the engine must never create a missing file behind our back.
    const QString uri = QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(file, "/"))
                        + (m_readOnlyReason.isEmpty() ? QStringLiteral("?mode=rw") : QStringLiteral("?mode=ro"));
    try {
        Statement attachStatement = prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(alias), false);
        attachStatement.bind(1, uri);
        attachStatement.run();
    } catch (const DatabaseError &e) {
        if (e.code() == DatabaseError::Code::NotADatabase)
            throw DatabaseError(e.code(), QStringLiteral("Not a database: ") + e.message(), {}, file);
        throw e.inFile(file);
    }
    try {
        const QString schema = quoteIdentifier(alias);
        // Rollback journal, never WAL: the central folder is a network share.
        prepare(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema), false).run();
        prepare(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema), false).run();
        // Lists and searches walk the customer and product tables whole; a cache that holds their pages spares
        // reading them again from the file at every keystroke (it is emptied whenever another program commits).
        prepare(QStringLiteral("PRAGMA %1.cache_size=-16384").arg(schema), false).run();
        prepare(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema), false).run();
    } catch (const DatabaseError &e) {
        prepare(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias), false).run();
        // A file another program holds locked is a usable database all the same: the caller may wait and retry.
        if (e.code() == DatabaseError::Code::Busy)
            throw e.inFile(file);
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a usable database: ") + e.message(),
                            {}, file);
    }
    m_attached.append({alias, file, m_nextAttachmentId++});
    OpenFileNames::hold(file);
    SchemaCheck::Result checked;
    try {
        // Before anything is written into it: a file that holds more than the programs run, or is not one of
        // theirs, is not used at all.
        checked = SchemaCheck::check(m_db, alias, file);
        if (m_readOnlyReason.isEmpty())
            upgradeTypeChecks(*this, alias, checked.known);
    } catch (const DatabaseError &refused) {
        detach(alias);
        throw refused.inFile(file);
    }
    if (!checked.leftAlone.isEmpty())
        m_leftAlone.insert(alias, checked.leftAlone);
    if (m_readOnlyReason.isEmpty())
        ensureCutLog(alias, checked.logged);
    else
        noteCutLog(alias);
    return alias;
}

void Connection::detach(const QString &alias)
{
    handle();
    if (inTransaction())
        throw DatabaseError(DatabaseError::Code::Transaction,
                            QStringLiteral("Cannot detach a database file inside a transaction"), {}, fileOf(alias));
    for (qsizetype i = 0; i < m_attached.size(); ++i) {
        if (m_attached.at(i).alias != alias)
            continue;
        // Prepared statements may still refer to the file; drop them first.
        finalizeCache();
        prepare(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(alias), false).run();
        OpenFileNames::release(m_attached.at(i).file);
        m_attached.removeAt(i);
        m_dataVersions.remove(alias);
        m_cutLogs.remove(alias);
        m_leftAlone.remove(alias);
        const QByteArray prefix = alias.toUtf8() + '.';
        for (auto it = m_watched.begin(); it != m_watched.end();)
            it = it.key().startsWith(prefix) ? m_watched.erase(it) : std::next(it);
        ++m_generation;
        return;
    }
}

QString Connection::aliasOf(const QString &localPath) const
{
    const QString file = canonicalFile(localPath);
    for (const Attachment &a : m_attached)
        if (a.file == file)
            return a.alias;
    return {};
}

QString Connection::fileOf(const QString &alias) const
{
    for (const Attachment &a : m_attached)
        if (a.alias == alias)
            return a.file;
    return {};
}

QStringList Connection::aliases() const
{
    QStringList names;
    for (const Attachment &a : m_attached)
        names << a.alias;
    return names;
}

quint64 Connection::attachmentId(const QString &alias) const
{
    // Asked on every read of a recordset, with the alias text attach() handed out: found without comparing texts.
    for (const Attachment &a : m_attached)
        if (a.alias.isSharedWith(alias))
            return a.id;
    for (const Attachment &a : m_attached)
        if (a.alias == alias)
            return a.id;
    return 0;
}

} // namespace db
