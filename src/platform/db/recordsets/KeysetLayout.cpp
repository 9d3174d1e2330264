/*
 * Builds the SQL texts and name look-ups that recordsets of one table share, and reuses them
 * between opens. A select's layout is first sought on its connection; where none fits, the
 * schema's columns become the fields and the new layout is stored before it is returned. Only that
 * path fills in file and table, which a layout made straight from given fields leaves null. The
 * check before a write compares with IS, so a NULL read matches a NULL still stored.
 */
#include "platform/db/recordsets/KeysetLayout.h"

#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/jet/JetTranslator.h"
#include "platform/db/jet/TurkishText.h"
#include "platform/db/recordsets/FieldNames.h"

#include <QStringList>

namespace db {

QString KeysetLayout::foldedName(QString name)
{
    // Blanks go before the brackets are looked for, and those inside the brackets stay: " [ Ad ] "
    // becomes " Ad " before folding.
    name = name.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return turkish::fold(name);
}

std::shared_ptr<const KeysetLayout> KeysetLayout::of(Connection &connection, const TranslatedSelect &select)
{
    std::shared_ptr<const KeysetLayout> kept = connection.keysetLayout(select.storedTable);
    // The statements carry the qualified name, so the same table under another alias needs a
    // layout of its own.
    if (kept && kept->file == select.storedFile && kept->qualified == select.table)
        return kept;
    std::vector<KeysetColumn> columns;
    for (const ColumnSchema &c : select.storedTable->columns)
        columns.push_back({c.name, c.name, c.type, quoteIdentifier(c.name)});
    const std::shared_ptr<KeysetLayout> made = make(std::move(columns), select.table);
    made->file = select.storedFile;
    made->table = select.storedTable;
    connection.keepKeysetLayout(select.storedTable, made);
    return made;
}

std::shared_ptr<KeysetLayout> KeysetLayout::make(std::vector<KeysetColumn> columns, const QString &qualified)
{
    auto made = std::make_shared<KeysetLayout>();
    made->qualified = qualified;
    made->columns = std::move(columns);
    QStringList names;
    for (const KeysetColumn &c : made->columns)
        names << c.quoted;
    FieldNames::index(made->columns, made->byExactName, made->byFoldedName);
    made->columnList = names.join(QStringLiteral(", "));
    // One arg call fills both places: in chained calls a column name holding %2 would itself be
    // replaced.
    made->fetchSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(made->columnList, qualified);
    // A write goes through only where the row still holds the values it was read with.
    made->unchangedSql = QStringLiteral("(%1) IS (%2)")
                             .arg(made->columnList,
                                  QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    made->readSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (").arg(made->columnList, qualified);
    made->rangeSql =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ? AND ?").arg(made->columnList, qualified);
    return made;
}

} // namespace db
