#pragma once

#include "platform/db/jet/JetTranslator.h"

#include <QString>

namespace db {

class Connection;

// A recordset's select as SQLite runs it, translated at each open unless nothing can have changed what it
// translates to: under the write lock a transaction has held since the last successful open, no other program can
// have changed a file's tables, and this one counts its own changes (a find per row of a loop).
class SelectTranslation
{
public:
    SelectTranslation(JetTranslator translator, QString source)
        : m_translator(std::move(translator)), m_source(std::move(source))
    {
    }

    const TranslatedSelect &translate(Connection &connection);
    void opened(Connection &connection); // the open the last translation served went through
    const TranslatedSelect &select() const { return m_select; }
    const QString &source() const { return m_source; }
    // A find's criterion, over the table of that name when the fields are its columns under their own names, with
    // its literals taken out where it can (see JetTranslator::boundExpression).
    TranslatedCriterion criterion(const QString &criterion, const QString &table) const
    {
        return m_translator.boundExpression(criterion, table);
    }

private:
    JetTranslator m_translator;
    QString m_source;
    TranslatedSelect m_select;
    quint64 m_lockedWork = 0;       // Connection::writeLockedWork() at the translation
    quint64 m_translatedUnder = 0;  // that, once an open it served went through
    quint64 m_translatedSchema = 0; // Connection::schemaChanges() then
};

} // namespace db
