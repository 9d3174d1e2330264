/*
 * Opens one SQLite file and reads its schema and data as plain strings. The queries for tables,
 * columns and single values all go through rows(), which throws when a statement cannot be
 * prepared, while opening and exec() report failure by state or return value. The connection
 * belongs to the object from the constructor to the destructor.
 */
#include "schema/TemplateDb.h"

#include "platform/db/jet/JetFunctions.h"

#include <stdexcept>

TemplateDb::TemplateDb(const std::string &path, bool writable)
{
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // The text is copied before the close, which frees the connection it belongs to. The
        // pointer is then cleared, so isOpen() is false and later calls see that there is no
        // connection.
        m_error = m_db ? sqlite3_errmsg(m_db) : "cannot open";
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // The text indexes use the collation JET: checking or writing their tables needs it.
    db::registerJetFunctions(m_db);
}

TemplateDb::~TemplateDb()
{
    sqlite3_close(m_db);
}

// Doubles inner quotes so that a name stays one identifier: a"b becomes "a""b".
std::string TemplateDb::quoted(const std::string &name)
{
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::vector<std::vector<std::string>> TemplateDb::rows(const std::string &sql) const
{
    std::vector<std::vector<std::string>> result;
    sqlite3_stmt *stmt = nullptr;
    // A failed prepare leaves no statement behind, so throwing here has nothing to finalize.
    if (!m_db || sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        m_error = m_db ? sqlite3_errmsg(m_db) : "not open";
        throw std::runtime_error(sql + ": " + m_error);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto *text = sqlite3_column_text(stmt, i);
            // SQLite gives a null pointer for NULL, which a std::string cannot be built from. The
            // result cannot be told from a stored text "NULL".
            row.emplace_back(text ? reinterpret_cast<const char *>(text) : "NULL");
        }
        result.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return result;
}

std::string TemplateDb::value(const std::string &sql) const
{
    const auto all = rows(sql);
    // No row gives an empty string, but a NULL in the first row gives "NULL".
    return all.empty() || all.front().empty() ? std::string() : all.front().front();
}

bool TemplateDb::exec(const std::string &sql)
{
    char *err = nullptr;
    const bool ok = m_db && sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok)
        m_error = err ? err : "not open";
    // The message was allocated by SQLite and must be freed by it; freeing null does nothing.
    sqlite3_free(err);
    return ok;
}

std::vector<std::string> TemplateDb::tables() const
{
    std::vector<std::string> names;
    for (const auto &row : rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
        names.push_back(row.at(0));
    return names;
}

std::vector<TemplateDb::Column> TemplateDb::columns(const std::string &table) const
{
    std::vector<Column> result;
    for (const auto &row : rows("PRAGMA table_info(" + quoted(table) + ")")) {
        Column c;
        c.position = std::stoi(row.at(0));
        c.name = row.at(1);
        c.type = row.at(2);
        c.defaultSql = row.at(4);
        // The value is the column's place in the primary key, counted from 1, so a key of two
        // columns gives 1 and 2; only 0 means outside the key.
        c.primaryKey = row.at(5) != "0";
        result.push_back(std::move(c));
    }
    return result;
}
