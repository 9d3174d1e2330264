#include "common/ListTabStops.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace common {

namespace {

// Spacing of the stops when the list was given none.
constexpr int defaultTabSpacing = 32;

} // namespace

bool SetListTabStops(QListWidget *list, const QList<int> &tabs)
{
    if (!list)
        return false;
    int previous = 0;
    for (const int stop : tabs) {
        if (stop <= previous)
            return false;
        previous = stop;
    }
    if (auto *own = qobject_cast<ListTabStopDelegate *>(list->itemDelegate())) {
        own->setTabStops(tabs);
    } else {
        // The list owns the delegate through the parent; the view itself
        // never deletes the delegates it is given.
        auto *delegate = new ListTabStopDelegate(list);
        delegate->setTabStops(tabs);
        list->setItemDelegate(delegate);
    }
    list->viewport()->update();
    return true;
}

ListTabStopDelegate::ListTabStopDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

void ListTabStopDelegate::setTabStops(const QList<int> &tabs)
{
    m_tabs = tabs;
    // Line widths depend on the stops; an invalid index asks the view to lay
    // out every line again.
    emit sizeHintChanged(QModelIndex());
}

qreal ListTabStopDelegate::dialogUnit(const QFontMetricsF &metrics)
{
    // The average character width the way dialog units have always measured
    // it: the width of the Latin alphabet in both cases over 52.
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(alphabet) / alphabet.size() / 4.0;
}

qreal ListTabStopDelegate::nextStop(qreal x, qreal unit) const
{
    for (const int stop : m_tabs) {
        if (stop * unit > x)
            return stop * unit;
    }
    // Past the given stops, the spacing of the last two carries on.
    int last = 0;
    int spacing = defaultTabSpacing;
    if (m_tabs.size() == 1) {
        spacing = m_tabs.front();
    } else if (m_tabs.size() > 1) {
        last = m_tabs.back();
        spacing = m_tabs.back() - m_tabs[m_tabs.size() - 2];
    }
    const qreal origin = last * unit;
    const qreal step = spacing * unit;
    return origin + (std::floor((x - origin) / step) + 1) * step;
}

QList<qreal> ListTabStopDelegate::pieceOffsets(const QString &text, const QFontMetricsF &metrics) const
{
    const qreal unit = dialogUnit(metrics);
    const QStringList pieces = text.split(u'\t');
    QList<qreal> offsets;
    offsets.reserve(pieces.size());
    qreal x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            x = nextStop(x, unit);
        offsets.append(x);
        x += metrics.horizontalAdvance(pieces[i]);
    }
    return offsets;
}

namespace {

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The blank the style leaves between a line's text rectangle and its text.
int textMargin(const QStyleOptionViewItem &option)
{
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

} // namespace

void ListTabStopDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = styleOf(opt);
    const QString text = opt.text;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);

    // Background, selection, focus and any icon come from the style; only the
    // text is ours.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (text.isEmpty())
        return;

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setClipRect(textRect);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    const QFontMetricsF metrics(opt.font);
    const QStringList pieces = text.split(u'\t');
    const QList<qreal> offsets = pieceOffsets(text, metrics);
    const qreal left = textRect.left() + textMargin(opt);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QRectF pieceRect(left + offsets[i], textRect.top(), metrics.horizontalAdvance(pieces[i]) + 1,
                               textRect.height());
        painter->drawText(pieceRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pieces[i]);
    }
    painter->restore();
}

QSize ListTabStopDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return hint;
    const QFontMetricsF metrics(opt.font);
    const QStringList pieces = opt.text.split(u'\t');
    const qreal textWidth = pieceOffsets(opt.text, metrics).back() + metrics.horizontalAdvance(pieces.back());
    int width = static_cast<int>(std::ceil(textWidth)) + 2 * textMargin(opt);
    if (opt.features & QStyleOptionViewItem::HasDecoration)
        width += opt.decorationSize.width() + 2 * textMargin(opt);
    hint.setWidth(width);
    return hint;
}

} // namespace common
