#pragma once

#include <QVariant>
#include <QVector>

#include <utility>
#include <vector>

namespace db {

enum class EditState { None, Editing, Adding };

// The row a recordset is editing (Edit) or adding (AddNew) until Update or CancelUpdate: its stored values, the
// values Edit read (so that Update writes only over a row that still holds them), and the fields assigned since.
class EditBuffer
{
public:
    EditState state() const { return m_state; }
    // lockedWork: Connection::writeLockedWork() when the row was read.
    void beginEdit(QVector<QVariant> row, quint64 lockedWork);
    void beginAdd(QVector<QVariant> defaults);
    void assign(int index, QVariant stored);
    // Every move drops the edit: without one there is nothing to let go.
    void drop()
    {
        if (m_state != EditState::None)
            release();
    }

    const QVariant &value(int index) const { return m_values[index]; }
    // The value Edit read for a field.
    const QVariant &original(int index) const;
    bool assigned(int index) const { return m_assigned[index]; }
    quint64 lockedWork() const { return m_lockedWork; }

private:
    void release();

    EditState m_state = EditState::None;
    QVector<QVariant> m_values;
    // What Edit read for the fields assigned since, in the order of their first assignment: the others still hold
    // it in m_values, so that a row is not copied to change one field of it.
    std::vector<std::pair<int, QVariant>> m_replaced;
    QVector<bool> m_assigned;
    quint64 m_lockedWork = 0;
};

} // namespace db
