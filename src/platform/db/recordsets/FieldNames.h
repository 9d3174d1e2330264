#pragma once

#include "platform/db/recordsets/KeysetLayout.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace db {

// The fields of a recordset by name, made once per open: names match as the data layer compares them (blanks and
// brackets dropped, case and the Turkish letters folded), and of two fields of one name the first is found.
//
// A loop names its fields by the same few literals row after row; the texts last looked up are remembered by
// identity, so such a look-up compares a few pointers and hashes nothing. Callers name fields and never keep
// positions of their own.
class FieldNames
{
public:
    // The look-ups a stored table's layout already holds, shared with every recordset of that table.
    void useLayout(std::shared_ptr<const KeysetLayout> layout);
    void clear();
    // The two look-ups of the given fields: as spelled, and folded.
    static void index(const std::vector<KeysetColumn> &columns, QHash<QString, int> &byExact,
                      QHash<QString, int> &byFolded);

    // -1 when there is none. Without a layout the look-ups are made from the columns given (the select's, which the
    // engine names) when a name is first asked for after a clear: a sum or a count is read by position, and opened
    // many times a second.
    int indexOf(const QString &name, const std::vector<KeysetColumn> &columns) const;

private:
    const QHash<QString, int> &byExact() const { return m_layout ? m_layout->byExactName : m_byExact; }
    const QHash<QString, int> &byFolded() const { return m_layout ? m_layout->byFoldedName : m_byFolded; }

    std::shared_ptr<const KeysetLayout> m_layout;
    mutable bool m_indexed = false;
    mutable QHash<QString, int> m_byExact;  // as spelled -> the first field of that name
    mutable QHash<QString, int> m_byFolded; // folded name -> the first field of that name

    // The texts last looked up, each kept (so that its identity cannot pass to another text) with its field.
    struct Remembered
    {
        QString name;
        int index = -1;
    };
    static constexpr std::size_t kRemembered = 16;
    mutable std::array<Remembered, kRemembered> m_remembered{};
    mutable std::size_t m_nextRemembered = 0;
};

} // namespace db
