#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows a query gives on a database file, read directly (outside the layer under test), with the database's own
// text functions and collation. Null values are invalid QVariants; an error fails the test and gives no rows.
QList<QVariantList> sqliteRows(const QString &file, const QString &query);
// The same for several queries on the file, read on one connection (a file of many tables loads its schema once).
QList<QList<QVariantList>> sqliteRows(const QString &file, const QStringList &queries);
// The first row's values joined by "|" ("<null>" for Null); "" when the query gives no row.
QString firstRowText(const QString &file, const QString &query);
