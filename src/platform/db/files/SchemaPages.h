#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

struct sqlite3_file;

namespace db {

// The rows of a file's schema table read straight from its pages, through the engine's own handle of the file, as
// the engine would find them: before the engine loads the schema, which runs what the file defines for the tables
// with the engine's own names (the planner's statistics are read through their stored definition). The caller holds
// the engine's shared lock on the file meanwhile, so that no commit of another program is half-way.
// Nothing of the file is trusted: a page out of the file, a loop among pages, a cell past its page or a record that
// does not add up makes the read fail (the file is then the engine's to call damaged), and the read stops after
// maxRows rows.
class SchemaPages
{
public:
    struct Row
    {
        QByteArray type;
        QByteArray name;
        QByteArray sql;
        bool hasSql = false;
    };
    struct Read
    {
        std::vector<Row> rows;
        bool more = false; // the table holds more than maxRows rows (only the first maxRows are in rows)
    };

    // Nothing when the pages cannot be read or do not hold a schema table the engine would read.
    static std::optional<Read> read(sqlite3_file *file, std::size_t maxRows);
};

} // namespace db
