#include "platform/db/database/Database.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/FieldValue.h"
#include "platform/db/catalogue/SchemaCatalog.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/ConnectionRegistry.h"
#include "platform/db/recordsets/Recordset.h"
#include "platform/io/WinPath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <optional>
#include <sys/stat.h>
#include <utility>

namespace db {

namespace {

// A file checked in full below, as it stood then: the same name under the same base folder that still reaches,
// without a link, the very file found at its checked place is that file still. Every data control's refresh opens
// its file by name, and the full check reads the folders on the way (the Windows name's letter case, links, the real
// path) each time.
struct CheckedFile
{
    QString local;
    QString canonical;
    dev_t device = 0;
    ino_t inode = 0;
};

std::optional<std::pair<dev_t, ino_t>> regularFileAt(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

QHash<QString, CheckedFile> &checkedFiles()
{
    thread_local QHash<QString, CheckedFile> files;
    return files;
}

QString checkedLocalFile(const QString &path, const QString &local);

QString localFile(const QString &path)
{
    QHash<QString, CheckedFile> &files = checkedFiles();
    const QString key = io::localPathBase(path) + u'\n' + path;
    if (const auto it = files.constFind(key); it != files.constEnd()) {
        // A name that is its own canonical path is looked at once.
        const auto atName = regularFileAt(it->local);
        if (atName && *atName == std::make_pair(it->device, it->inode)
            && (it->canonical == it->local || regularFileAt(it->canonical) == atName))
            return it->canonical;
    }
    const QString local = io::toLocalPath(path);
    const QString canonical = checkedLocalFile(path, local);
    if (const auto identity = regularFileAt(local);
        identity && (canonical == local || regularFileAt(canonical) == identity)) {
        if (files.size() >= 256)
            files.clear();
        files.insert(key, CheckedFile{local, canonical, identity->first, identity->second});
    }
    return canonical;
}

QString checkedLocalFile(const QString &path, const QString &local)
{
    const QFileInfo info(local);
    // A data file is used under its own name only: one that is a link, or lies behind a link inside the share, may
    // be any file at all (another folder's, the tablet's own); a FIFO or a device is no file to open.
    if (info.isSymLink() || !io::linkInsideShare(local).isEmpty())
        throw DatabaseError(DatabaseError::Code::NotADatabase,
                            QStringLiteral("Not a data file: reached through a link"), {}, local);
    if (info.exists() && !info.isFile() && !info.isDir())
        throw DatabaseError(DatabaseError::Code::NotADatabase, QStringLiteral("Not a data file: not a regular file"),
                            {}, local);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(DatabaseError::Code::FileNotFound, QStringLiteral("Database file not found"), {},
                            path == local ? path : path + QStringLiteral(" -> ") + local);
    return info.canonicalFilePath();
}

// Whether a translated statement makes, drops or alters a table or an index.
bool changesSchema(const QString &sql)
{
    const QStringView text = QStringView(sql).trimmed();
    for (const QLatin1StringView word :
         {QLatin1StringView("CREATE "), QLatin1StringView("DROP "), QLatin1StringView("ALTER ")})
        if (text.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

Database::Database(const QString &path) : m_path(localFile(path))
{
    m_connection = ConnectionRegistry::forCanonicalFolder(QFileInfo(m_path).absolutePath());
    m_alias = m_connection->attach(m_path);
}

Database::Database(const QString &path, std::shared_ptr<Connection> connection)
    : m_path(localFile(path)), m_connection(std::move(connection))
{
    m_alias = this->connection()->attach(m_path);
}

Database OpenDatabase(const QString &path)
{
    return Database(path);
}

std::shared_ptr<Connection> Database::connection() const
{
    if (!m_connection)
        throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database is closed"), {}, m_path);
    return m_connection;
}

void Database::ensureAttached() const
{
    const auto connection = this->connection();
    if (!connection->isOpen())
        throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"), {},
                            m_path);
    // A file detached by the transfer program (to replace it) is attached again on its next use.
    if (connection->fileOf(m_alias) != m_path)
        m_alias = connection->attach(m_path);
}

QString Database::alias() const
{
    ensureAttached();
    return m_alias;
}

JetTranslator Database::translator() const
{
    ensureAttached();
    std::weak_ptr<Connection> weak = m_connection;
    const std::shared_ptr<SchemaCatalog> catalog = SchemaCatalog::of(m_connection);
    return JetTranslator(
        m_alias,
        [weak](const QString &path) -> QString {
            const auto connection = weak.lock();
            if (!connection)
                throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"));
            return connection->attach(localFile(path));
        },
        [catalog](const QString &alias) { return catalog->file(alias); }, SchemaCatalog::shapes());
}

qint64 Database::Execute(const QString &jetSql, const QVariantList &params)
{
    const JetTranslator jet = translator();
    const TranslatedStatement translated = jet.translate(jetSql);
    const QString &sql = translated.sql;
    const auto connection = this->connection();
    try {
        sqlite3 *handle = connection->handle();
        // Rows the statements themselves changed; what triggers write (the cut log) does not count.
        qint64 changed = 0;
        // A translated action may be several statements; they are one action, all or nothing, and the
        // placeholders are numbered through all of them in order.
        std::optional<Transaction> together;
        QString remaining = sql;
        qsizetype used = 0;
        bool first = true;
        while (!remaining.isEmpty()) {
            QString rest;
            Statement statement = connection->prepare(remaining, true, &rest);
            if (first && !rest.isEmpty())
                together.emplace(*connection);
            const int count = statement.parameterCount();
            // Checked before anything runs when the action is one statement.
            if ((rest.isEmpty() && used + count != params.size()) || used + count > params.size())
                throw DatabaseError(
                    DatabaseError::Code::Sql,
                    QStringLiteral("The statement takes %1 parameters, %2 given").arg(used + count).arg(params.size()),
                    sql);
            for (int i = 0; i < count; ++i)
                statement.bind(i + 1, translated.parameter(used + i).storage(params.at(used + i)));
            used += count;
            const qint64 before = sqlite3_total_changes64(handle);
            if (changesSchema(remaining))
                connection->noteSchemaChange();
            statement.run();
            if (sqlite3_total_changes64(handle) != before)
                changed += sqlite3_changes64(handle);
            remaining = rest;
            first = false;
        }
        if (together)
            together->commit();
        return changed;
    } catch (const DatabaseError &e) {
        throw e.inFile(m_path);
    }
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &jetSelectOrTable, const QVariantList &parameters)
{
    const JetTranslator jet = translator();
    return std::make_unique<Recordset>(connection(), m_alias, m_path, jetSelectOrTable, jet, parameters);
}

void Database::Close()
{
    m_connection.reset();
}

} // namespace db
