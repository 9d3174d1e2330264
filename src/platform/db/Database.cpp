/*
 * Ties one database file to a shared connection and runs Jet SQL on it. The constructors resolve
 * the path and attach the file, which yields the alias that statements use. Each later call goes
 * through translator(), which first makes sure the file is still attached, so alias_ may change
 * between calls. Execute translates an action, binds its values and counts the changed rows;
 * OpenRecordset hands the translator and alias to a new Recordset. After Close, these calls throw
 * DatabaseError(Closed).
 */
#include "Database.h"

#include "Connection.h"
#include "ConnectionRegistry.h"
#include "DatabaseError.h"
#include "FieldValue.h"
#include "Recordset.h"
#include "SchemaCatalog.h"
#include "Transaction.h"
#include "platform/io/WinPath.h"

#include <QFileInfo>

#include <optional>

#include <sqlite3.h>

namespace db {

namespace {

QString localFile(const QString &path)
{
    const QString local = io::toLocalPath(path);
    const QFileInfo info(local);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(DatabaseError::Code::FileNotFound, QStringLiteral("Database file not found"), {},
                            path == local ? path : path + QStringLiteral(" -> ") + local);
    // The canonical form gives a file one spelling whatever links or dots the caller used;
    // ensureAttached compares paths as plain text.
    return info.canonicalFilePath();
}

// Whether a translated statement makes, drops or alters a table or an index.
bool changesSchema(const QString &sql)
{
    const QStringView text = QStringView(sql).trimmed();
    // Just the start of the text counts, in either case and with the blank after the word: "create
    // index i on t(a)" matches, "INSERT INTO t" does not.
    for (const QLatin1StringView word : {QLatin1StringView("CREATE "), QLatin1StringView("DROP "),
                                         QLatin1StringView("ALTER ")})
        if (text.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

Database::Database(const QString &path) : path_(localFile(path))
{
    connection_ = ConnectionRegistry::forFolder(QFileInfo(path_).absolutePath());
    alias_ = connection_->attach(path_);
}

Database::Database(const QString &path, std::shared_ptr<Connection> connection)
    : path_(localFile(path)), connection_(std::move(connection))
{
    // Going through the accessor makes a null connection throw Closed here.
    alias_ = this->connection()->attach(path_);
}

Database OpenDatabase(const QString &path)
{
    return Database(path);
}

std::shared_ptr<Connection> Database::connection() const
{
    if (!connection_)
        throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database is closed"), {}, path_);
    return connection_;
}

void Database::ensureAttached() const
{
    const auto connection = this->connection();
    if (!connection->isOpen())
        throw DatabaseError(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"), {},
                            path_);
    // A file detached by the transfer program (to replace it) is attached again on its next use.
    if (connection->fileOf(alias_) != path_)
        alias_ = connection->attach(path_);
}

QString Database::alias() const
{
    ensureAttached();
    return alias_;
}

JetTranslator Database::translator() const
{
    ensureAttached();
    // The callback holds the connection weakly, so a translator that outlives the last user does
    // not keep it open; it throws instead.
    std::weak_ptr<Connection> weak = connection_;
    const std::shared_ptr<SchemaCatalog> catalog = SchemaCatalog::of(connection_);
    return JetTranslator(
        alias_,
        [weak](const QString &path) -> QString {
            const auto connection = weak.lock();
            if (!connection)
                throw DatabaseError(DatabaseError::Code::Closed,
                                    QStringLiteral("The database connection is closed"));
            // Another file named in the SQL passes the same existence check and joins this
            // connection, so one statement can reach both.
            return connection->attach(localFile(path));
        },
        [catalog](const QString &alias) { return catalog->file(alias); }, catalog->shapes());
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
            // With three values and statements taking two and one, the first binds values 0 and 1,
            // and the second, starting at used = 2, binds value 2. Too few or too many values for
            // the whole action show up at the last statement at the latest.
            const int count = statement.parameterCount();
            // Checked before anything runs when the action is one statement.
            if ((rest.isEmpty() && used + count != params.size()) || used + count > params.size())
                throw DatabaseError(DatabaseError::Code::Sql,
                                    QStringLiteral("The statement takes %1 parameters, %2 given")
                                        .arg(used + count)
                                        .arg(params.size()),
                                    sql);
            for (int i = 0; i < count; ++i)
                statement.bind(i + 1, translated.parameter(used + i).storage(params.at(used + i)));
            used += count;
            // sqlite3_changes64 keeps the count of the last insert, update or delete when a
            // statement such as CREATE INDEX writes no rows. After a delete of 5 rows it would add
            // 5 again, so it is read just when the total has moved.
            const qint64 before = sqlite3_total_changes64(handle);
            if (changesSchema(remaining))
                connection->noteSchemaChange();
            statement.run();
            if (sqlite3_total_changes64(handle) != before)
                changed += sqlite3_changes64(handle);
            remaining = rest;
            first = false;
        }
        // Reached once every statement has run; an exception on the way leaves the transaction
        // uncommitted.
        if (together)
            together->commit();
        return changed;
    } catch (const DatabaseError &e) {
        // Adds this file's path to the error. Errors from the translation above are raised outside
        // the try and pass unchanged.
        throw e.inFile(path_);
    }
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &jetSelectOrTable, const QVariantList &parameters)
{
    // Must come before alias_ is read below, as it may attach the file again under a new alias.
    const JetTranslator jet = translator();
    return std::make_unique<Recordset>(connection(), alias_, path_, jetSelectOrTable, jet, parameters);
}

void Database::Close()
{
    // Drops this object's share alone; the connection stays open for its other users.
    connection_.reset();
}

} // namespace db
