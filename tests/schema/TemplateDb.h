#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// A template database opened with nothing but the plain SQLite library: no
// functions or collations of our own are registered, as for any outside tool
// that reads the files. Read-only unless asked otherwise.
class TemplateDb
{
public:
    struct Column
    {
        int position = 0;
        std::string name;
        std::string type;
        std::string defaultSql; // as declared; "NULL" when the column has none
        bool primaryKey = false;
    };

    explicit TemplateDb(const std::string &path, bool writable = false);
    ~TemplateDb();
    TemplateDb(const TemplateDb &) = delete;
    TemplateDb &operator=(const TemplateDb &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    const std::string &error() const { return m_error; }

    std::vector<std::string> tables() const;
    std::vector<Column> columns(const std::string &table) const;
    // Every row of a query, each value as text ("NULL" for a null).
    std::vector<std::vector<std::string>> rows(const std::string &sql) const;
    // The first value of the first row, or "" when there is no row.
    std::string value(const std::string &sql) const;
    // Runs statements that return nothing; false (and error()) on failure.
    bool exec(const std::string &sql);

    // Quotes a name for use in SQL ("VadeGün", "0Fiyat").
    static std::string quoted(const std::string &name);

private:
    sqlite3 *m_db = nullptr;
    mutable std::string m_error;
};
