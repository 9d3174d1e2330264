/*
 * Resolves table and column names written in SQL to their stored spellings. The lookups try an
 * exact comparison first, then gather the stored names into a list and let match compare them
 * folded. The list keeps the order of its source, so the index found leads back to the entry.
 */
#include "platform/db/jet/FileSchema.h"

#include "platform/db/jet/TurkishText.h"

namespace db {

namespace {

QString nameKey(const QString &name)
{
    return turkish::fold(name.toCaseFolded());
}

std::vector<QString> namesOf(const std::vector<ColumnSchema> &columns)
{
    std::vector<QString> names;
    names.reserve(columns.size());
    for (const ColumnSchema &c : columns)
        names.push_back(c.name);
    return names;
}

} // namespace

int FileSchema::match(const QString &written, const std::vector<QString> &stored)
{
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == written)
            return int(i);
    }
    // Folding waits until the exact pass has seen every name: "KOD" against {"Kod", "KOD"} answers
    // 1, although index 0 folds alike.
    const QString key = nameKey(written);
    int found = -1;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (nameKey(stored[i]) != key)
            continue;
        // Names that differ only in letter case keep the first index: "kod" against {"Kod", "KOD"}
        // answers 0.
        if (found >= 0 && stored[std::size_t(found)].compare(stored[i], Qt::CaseInsensitive) != 0)
            return -1; // two different spellings: not for us to choose
        if (found < 0)
            found = int(i);
    }
    return found;
}

const ColumnSchema *TableSchema::column(const QString &written) const
{
    // Names are mostly written as stored; only other spellings pay for the folded comparison.
    for (const ColumnSchema &c : columns)
        if (c.name == written)
            return &c;
    const int at = FileSchema::match(written, namesOf(columns));
    // The pointer leads into columns and holds only until that vector changes or goes away.
    return at < 0 ? nullptr : &columns[std::size_t(at)];
}

FileSchema::FileSchema(std::vector<TableSchema> tables) : m_tables(std::move(tables))
{
}

const TableSchema *FileSchema::table(const QString &written) const
{
    for (const TableSchema &t : m_tables)
        if (t.name == written)
            return &t;
    std::vector<QString> names;
    names.reserve(m_tables.size());
    for (const TableSchema &t : m_tables)
        names.push_back(t.name);
    const int at = match(written, names);
    return at < 0 ? nullptr : &m_tables[std::size_t(at)];
}

QString FileSchema::columnName(const QString &written) const
{
    for (const TableSchema &t : m_tables)
        for (const ColumnSchema &c : t.columns)
            if (c.name == written)
                return written;
    std::vector<QString> names;
    for (const TableSchema &t : m_tables) {
        for (const ColumnSchema &c : t.columns)
            names.push_back(c.name);
    }
    // A name that several tables share is no conflict here: only the spelling is returned, so the
    // first index serves for all.
    const int at = match(written, names);
    return at < 0 ? written : names[std::size_t(at)];
}

} // namespace db
