/*
 * Holds one row through an edit or an add: a begin call fills it, assign changes its fields and
 * release empties it.
 */
#include "platform/db/recordsets/EditBuffer.h"

namespace db {

void EditBuffer::beginEdit(QVector<QVariant> row, quint64 lockedWork)
{
    m_replaced.clear();
    m_assigned = QVector<bool>(row.size(), false);
    m_values = std::move(row);
    m_lockedWork = lockedWork;
    m_state = EditState::Editing;
}

void EditBuffer::beginAdd(QVector<QVariant> defaults)
{
    m_replaced.clear();
    m_assigned = QVector<bool>(defaults.size(), false);
    m_values = std::move(defaults);
    m_lockedWork = 0;
    m_state = EditState::Adding;
}

const QVariant &EditBuffer::original(int index) const
{
    // While adding, m_replaced stays empty, so an assigned field falls through to its new value.
    if (m_assigned[index])
        for (const auto &[field, value] : m_replaced)
            if (field == index)
                return value;
    return m_values[index];
}

void EditBuffer::assign(int index, QVariant stored)
{
    // Only the first assignment saves the value read, before it is overwritten: 5 changed to 7 and
    // then to 9 keeps 5.
    if (m_state == EditState::Editing && !m_assigned[index])
        m_replaced.emplace_back(index, std::move(m_values[index]));
    m_values[index] = std::move(stored);
    m_assigned[index] = true;
}

void EditBuffer::release()
{
    m_state = EditState::None;
    m_values.clear();
    m_replaced.clear();
    m_assigned.clear();
}

} // namespace db
