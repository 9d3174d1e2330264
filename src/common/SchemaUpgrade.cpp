#include "common/SchemaUpgrade.h"

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/files/DatabaseFileCheck.h"
#include "platform/db/files/EngineFileLayer.h"
#include "platform/db/files/EngineFileOpens.h"
#include "platform/db/files/SchemaCheck.h"
#include "platform/db/files/StoredDefinition.h"
#include "platform/db/files/UntrustedFiles.h"
#include "platform/db/jet/JetFunctions.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

namespace common {

namespace {

// How long a file that another terminal is writing is waited for before it is left for the next start.
constexpr int kBusyWaitMs = 500;

struct Closer
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle open(const QString &file, int flags)
{
    // Opened as every connection's files are: without blocking or following a link at its name (it may run before
    // any connection installed that guard), and through the programs' own file system layer, which checks what
    // lies beside the file.
    db::guardEngineFileOpens();
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags | SQLITE_OPEN_NOFOLLOW,
                                   db::engineFileLayer());
    Handle handle(raw);
    if (rc != SQLITE_OK || db::applyUntrustedFileSettings(raw) != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(raw, kBusyWaitMs);
    // The text indexes use the collation JET: creating them, and writing the tables they index, needs it.
    db::registerJetFunctions(raw);
    return handle;
}

struct Index
{
    QString name;
    QString table;
    QString sql;
};

// The named indexes of a file with the statement that made them; false when the schema cannot be read.
bool readIndexes(sqlite3 *db, std::vector<Index> &out)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL",
                           -1, &statement, nullptr)
        != SQLITE_OK)
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto text = [&](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
        };
        out.push_back({text(0), text(1), text(2)});
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

bool exec(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

SchemaUpgrade::Result SchemaUpgrade::addMissingIndexes(const QString &dataFile, const QString &templateFile)
{
    if (!QFileInfo(dataFile).isFile() || !QFileInfo(templateFile).isFile())
        return Result::LeftAsIs;
    std::vector<Index> wanted;
    {
        const Handle source = open(templateFile, SQLITE_OPEN_READONLY);
        if (!source || !readIndexes(source.get(), wanted))
            return Result::LeftAsIs;
    }
    // The engine loads a file's schema at its first statement, running part of it: read first as data.
    try {
        db::checkSchemaBeforeLoad(dataFile);
    } catch (const db::DatabaseError &) {
        return Result::LeftAsIs;
    }
    const Handle target = open(dataFile, SQLITE_OPEN_READWRITE);
    std::vector<Index> present;
    if (!target || !readIndexes(target.get(), present))
        return Result::LeftAsIs;
    // Nothing is written into a file that is not one of the programs' or holds more than they run: the attach that
    // follows refuses it, by name.
    try {
        db::SchemaCheck::check(target.get(), QStringLiteral("main"), dataFile, templateFile);
    } catch (const db::DatabaseError &) {
        return Result::LeftAsIs;
    }

    QStringList have;
    for (const Index &index : present)
        have << db::identifierKey(index.name);
    std::vector<Index> missing;
    for (Index &index : wanted)
        if (!have.contains(db::identifierKey(index.name)))
            missing.push_back(std::move(index));
    if (missing.empty())
        return Result::UpToDate;
    if (sqlite3_db_readonly(target.get(), "main") != 0 || !exec(target.get(), QStringLiteral("BEGIN IMMEDIATE")))
        return Result::LeftAsIs;
    for (const Index &index : missing) {
        // The template is a file as well: its text is run only as the one CREATE INDEX it should be. A table or
        // column this file lacks fails that check too, and that index is left out.
        try {
            db::checkStoredDefinition(target.get(), index.sql,
                                      {db::ExpectedDefinition::Kind::Index, QStringLiteral("main"), index.name,
                                       index.table});
        } catch (const db::DatabaseError &) {
            continue;
        }
        exec(target.get(), index.sql);
    }
    if (!exec(target.get(), QStringLiteral("COMMIT"))) {
        exec(target.get(), QStringLiteral("ROLLBACK"));
        return Result::LeftAsIs;
    }
    return Result::Upgraded;
}

} // namespace common
