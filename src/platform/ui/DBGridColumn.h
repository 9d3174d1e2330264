#pragma once

#include <QString>
#include <QVariant>

namespace ui {

class DBGrid;

// A handle on one column of a DBGrid, as the forms code addresses it: grid.Columns(i).setWidth(1215). It is a
// small value that refers to the grid; it stays usable while the grid lives and the column exists.
class DBGridColumn
{
public:
    DBGridColumn(DBGrid *grid, int index) : m_grid(grid), m_index(index) {}

    int ColIndex() const { return m_index; }

    QString Caption() const;
    void setCaption(const QString &caption);
    // Single-precision twips, as the layout files keep them.
    double Width() const;
    void setWidth(double twips);
    bool Visible() const;
    void setVisible(bool visible);
    // 0 left, 1 right, 2 centre, 3 general (numbers right, the rest left).
    int Alignment() const;
    void setAlignment(int alignment);
    // The heading's alignment in the same codes; -1 (the default) aligns it like the column.
    int HeadAlignment() const;
    void setHeadAlignment(int alignment);
    QString NumberFormat() const;
    void setNumberFormat(const QString &format);
    QString DataField() const;
    void setDataField(const QString &field);
    // The cell of the grid's current row, as shown.
    QString Text() const;
    // The stored value of the current row's field (an invalid QVariant for Null or without a current row).
    QVariant Value() const;

private:
    DBGrid *m_grid;
    int m_index;
};

} // namespace ui
