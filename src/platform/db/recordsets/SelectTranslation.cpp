/*
 * Reuses a translated select between opens: translate() compares the connection's locked work and
 * schema count with those opened() recorded, so without opened() after an open the next call
 * translates again.
 */
#include "platform/db/recordsets/SelectTranslation.h"

#include "platform/db/engine/Connection.h"

namespace db {

const TranslatedSelect &SelectTranslation::translate(Connection &connection)
{
    m_lockedWork = connection.writeLockedWork();
    // A 0 never matches, even one that opened() stored.
    const bool same = m_lockedWork != 0 && m_lockedWork == m_translatedUnder
                      && m_translatedSchema == connection.schemaChanges();
    // Until the open goes through, the next one translates again.
    m_translatedUnder = 0;
    if (!same)
        m_select = m_translator.boundSelect(m_source);
    return m_select;
}

void SelectTranslation::opened(Connection &connection)
{
    m_translatedUnder = m_lockedWork;
    m_translatedSchema = connection.schemaChanges();
}

} // namespace db
