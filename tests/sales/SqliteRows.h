#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The rows a query gives on a database file, read directly (outside the layer under test), with the database's own
// text functions and collation. Null values are invalid QVariants; an error fails the test and gives no rows.
QList<QVariantList> sqliteRows(const QString &file, const QString &query);
// The first row's values joined by "|" ("<null>" for Null); "" when the query gives no row.
QString firstRowText(const QString &file, const QString &query);
