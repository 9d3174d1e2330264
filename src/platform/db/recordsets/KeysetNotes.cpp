#include "platform/db/recordsets/KeysetNotes.h"

#include <QHash>

#include <mutex>
#include <utility>

namespace db {

namespace {

constexpr qsizetype kMostNotes = 512;

struct Kept
{
    std::weak_ptr<const FileSchema> schema; // the schema the note was made under
    Connection::KeysNote note;
};

struct Notes
{
    std::mutex mutex;
    QHash<std::pair<QString, QString>, Kept> byFileAndSql;
};

Notes &notes()
{
    static Notes kept;
    return kept;
}

} // namespace

Connection::KeysNote KeysetNotes::find(const QString &file, const std::shared_ptr<const FileSchema> &schema,
                                       const QString &keysetSql)
{
    Notes &all = notes();
    const std::lock_guard lock(all.mutex);
    const auto it = all.byFileAndSql.constFind({file, keysetSql});
    if (it == all.byFileAndSql.constEnd() || it->schema.lock() != schema)
        return {};
    return it->note;
}

void KeysetNotes::keep(const QString &file, const std::shared_ptr<const FileSchema> &schema, const QString &keysetSql,
                       const Connection::KeysNote &note)
{
    Notes &all = notes();
    const std::lock_guard lock(all.mutex);
    std::pair<QString, QString> key{file, keysetSql};
    // Selects with their values written in come in endless variety: the notes start over rather than grow.
    if (all.byFileAndSql.size() >= kMostNotes && !all.byFileAndSql.contains(key))
        all.byFileAndSql.clear();
    all.byFileAndSql.insert(std::move(key), Kept{schema, note});
}

} // namespace db
