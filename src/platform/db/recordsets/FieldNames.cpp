#include "platform/db/recordsets/FieldNames.h"

namespace db {

void FieldNames::useLayout(std::shared_ptr<const KeysetLayout> layout)
{
    clear();
    m_layout = std::move(layout);
}

void FieldNames::index(const std::vector<KeysetColumn> &columns, QHash<QString, int> &byExact,
                       QHash<QString, int> &byFolded)
{
    // Backwards, so that of two fields of one name the first is the one found by name.
    for (int i = int(columns.size()) - 1; i >= 0; --i) {
        byFolded.insert(KeysetLayout::foldedName(columns[std::size_t(i)].name), i);
        byExact.insert(columns[std::size_t(i)].name, i);
    }
}

void FieldNames::clear()
{
    m_layout.reset();
    m_indexed = false;
    m_byExact.clear();
    m_byFolded.clear();
    m_remembered = {};
    m_nextRemembered = 0;
}

int FieldNames::indexOf(const QString &name, const std::vector<KeysetColumn> &columns) const
{
    // The same characters at the same place are the same text: a literal's lie in the program, and a text made
    // at run time cannot be freed, nor its place reused, while it is remembered here.
    const QChar *const at = name.constData();
    for (const Remembered &known : m_remembered)
        if (known.name.constData() == at && known.name.size() == name.size() && !known.name.isNull())
            return known.index;
    if (!m_layout && !m_indexed) {
        index(columns, m_byExact, m_byFolded);
        m_indexed = true;
    }
    // Code names a field mostly as the table spells it; only other spellings pay for folding the name.
    const auto exact = byExact().constFind(name);
    const int index = exact != byExact().constEnd() ? *exact : byFolded().value(KeysetLayout::foldedName(name), -1);
    m_remembered[m_nextRemembered] = {name, index};
    m_nextRemembered = (m_nextRemembered + 1) % kRemembered;
    return index;
}

} // namespace db
