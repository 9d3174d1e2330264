#pragma once

#include "JetTranslator.h"

#include <QString>

namespace db {

class Connection;

// A recordset's select as SQLite runs it, translated at each open unless nothing can have changed what it
// translates to: under the write lock a transaction has held since the last successful open, no other program can
// have changed a file's tables, and this one counts its own changes (a find per row of a loop).
class SelectTranslation {
public:
    SelectTranslation(JetTranslator translator, QString source)
        : translator_(std::move(translator)), source_(std::move(source))
    {
    }

    const TranslatedSelect &translate(Connection &connection);
    void opened(Connection &connection); // the open the last translation served went through
    const TranslatedSelect &select() const { return select_; }
    const QString &source() const { return source_; }
    // A find's criterion, over the table of that name when the fields are its columns under their own names.
    QString expression(const QString &criterion, const QString &table) const
    {
        return translator_.expression(criterion, table);
    }

private:
    JetTranslator translator_;
    QString source_;
    TranslatedSelect select_;
    quint64 lockedWork_ = 0;     // Connection::writeLockedWork() at the translation
    quint64 translatedUnder_ = 0; // that, once an open it served went through
    quint64 translatedSchema_ = 0; // Connection::schemaChanges() then
};

} // namespace db
