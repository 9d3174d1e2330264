#pragma once

#include <QString>
#include <QVariant>

// Database files for tests, handled outside the layer under test: a copy of a shipped template, and SQL run
// directly with the database's own text functions and collation. A failure fails the test.
void copyTemplateFile(const QString &name, const QString &target);
void runSql(const QString &file, const QString &statement);
// The first column of the first row as text; an invalid QVariant when the query gives no row.
QVariant sqlText(const QString &file, const QString &query);
