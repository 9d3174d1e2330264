#pragma once

#include <QVariant>
#include <QVector>

namespace db {

enum class EditState { None, Editing, Adding };

// The row a recordset is editing (Edit) or adding (AddNew) until Update or CancelUpdate: its stored values, the
// values Edit read (so that Update writes only over a row that still holds them), and the fields assigned since.
class EditBuffer {
public:
    EditState state() const { return state_; }
    // lockedWork: Connection::writeLockedWork() when the row was read.
    void beginEdit(QVector<QVariant> row, quint64 lockedWork);
    void beginAdd(QVector<QVariant> defaults);
    void assign(int index, QVariant stored);
    void drop();

    const QVariant &value(int index) const { return values_[index]; }
    const QVector<QVariant> &original() const { return original_; }
    bool assigned(int index) const { return assigned_[index]; }
    quint64 lockedWork() const { return lockedWork_; }

private:
    EditState state_ = EditState::None;
    QVector<QVariant> values_;
    QVector<QVariant> original_;
    QVector<bool> assigned_;
    quint64 lockedWork_ = 0;
};

} // namespace db
