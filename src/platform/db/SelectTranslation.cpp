/*
 * Reuses a select's translation between opens; opened() must follow translate() once the open
 * succeeds, or the next call translates again.
 */
#include "SelectTranslation.h"

#include "Connection.h"

namespace db {

const TranslatedSelect &SelectTranslation::translate(Connection &connection)
{
    lockedWork_ = connection.writeLockedWork();
    // 0 also marks that no open has gone through, so it must not match itself.
    const bool same = lockedWork_ != 0 && lockedWork_ == translatedUnder_
                      && translatedSchema_ == connection.schemaChanges();
    // Until the open goes through, the next one translates again.
    translatedUnder_ = 0;
    if (!same)
        select_ = translator_.boundSelect(source_);
    return select_;
}

void SelectTranslation::opened(Connection &connection)
{
    translatedUnder_ = lockedWork_;
    translatedSchema_ = connection.schemaChanges();
}

} // namespace db
