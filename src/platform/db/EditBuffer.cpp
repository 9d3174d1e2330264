/*
 * Fills and empties the buffer for one pending row. beginEdit or beginAdd has to come before
 * assign, which indexes arrays sized there and checks no range itself.
 */
#include "EditBuffer.h"

namespace db {

void EditBuffer::beginEdit(QVector<QVariant> row, quint64 lockedWork)
{
    // Copied before the move below takes the values out of row.
    original_ = row;
    assigned_ = QVector<bool>(row.size(), false);
    values_ = std::move(row);
    lockedWork_ = lockedWork;
    state_ = EditState::Editing;
}

void EditBuffer::beginAdd(QVector<QVariant> defaults)
{
    original_.clear();
    assigned_ = QVector<bool>(defaults.size(), false);
    values_ = std::move(defaults);
    lockedWork_ = 0;
    state_ = EditState::Adding;
}

void EditBuffer::assign(int index, QVariant stored)
{
    values_[index] = std::move(stored);
    assigned_[index] = true;
}

void EditBuffer::drop()
{
    state_ = EditState::None;
    values_.clear();
    original_.clear();
    assigned_.clear();
}

} // namespace db
