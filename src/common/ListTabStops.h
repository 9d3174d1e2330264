#pragma once

#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QListWidget;

// Tab stops for list boxes whose lines hold tab-separated columns.
namespace common {

// Sets the tab stops of a list box whose lines hold tab-separated columns.
// Stops are in dialog units, a quarter of the list font's average character
// width each, counted from the start of the line's text:
// - no stop: columns every 32 units;
// - one stop: columns every `tabs[0]` units (one stop at 28 gives 28, 56, ...);
// - several: columns at the given stops, then on at the spacing of the last
//   two.
// Returns false and leaves the former stops in place when `list` is null or
// a stop is not positive or not greater than the one before.
bool SetListTabStops(QListWidget *list, const QList<int> &tabs);

// The item delegate behind SetListTabStops: it draws each line's
// tab-separated pieces at the tab stops instead of the style's own tab
// expansion.
class ListTabStopDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListTabStopDelegate(QObject *parent = nullptr);

    // The stops in dialog units, as SetListTabStops was given them.
    const QList<int> &tabStops() const { return m_tabs; }
    void setTabStops(const QList<int> &tabs);

    // Width in pixels of one dialog unit for a font.
    static qreal dialogUnit(const QFontMetricsF &metrics);
    // Left edge, in pixels from the start of the text, of each tab-separated
    // piece of `text`; the first piece starts at 0.
    QList<qreal> pieceOffsets(const QString &text, const QFontMetricsF &metrics) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The tab stop after `x` pixels.
    qreal nextStop(qreal x, qreal unit) const;

    QList<int> m_tabs;
};

} // namespace common
