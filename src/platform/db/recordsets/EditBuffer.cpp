#include "platform/db/recordsets/EditBuffer.h"

namespace db {

void EditBuffer::beginEdit(QVector<QVariant> row, quint64 lockedWork)
{
    m_original = row;
    m_assigned = QVector<bool>(row.size(), false);
    m_values = std::move(row);
    m_lockedWork = lockedWork;
    m_state = EditState::Editing;
}

void EditBuffer::beginAdd(QVector<QVariant> defaults)
{
    m_original.clear();
    m_assigned = QVector<bool>(defaults.size(), false);
    m_values = std::move(defaults);
    m_lockedWork = 0;
    m_state = EditState::Adding;
}

void EditBuffer::assign(int index, QVariant stored)
{
    m_values[index] = std::move(stored);
    m_assigned[index] = true;
}

void EditBuffer::drop()
{
    m_state = EditState::None;
    m_values.clear();
    m_original.clear();
    m_assigned.clear();
}

} // namespace db
