#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

// Small pieces of the main window's design shared by the files that place its controls.
namespace shell::layout {

constexpr int kDesignWidth = 1280;
constexpr int kDesignHeight = 800;
constexpr int kHeaderHeight = 52; // a finger-sized row of captions and the group combo
constexpr int kEntryTop = 8 + kHeaderHeight;
constexpr int kListTop = kEntryTop + kHeaderHeight + 4;
constexpr int kGroupRowHeight = 44;

template <typename Widget>
Widget *placed(Widget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

inline void paint(QWidget &widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
    if (role == QPalette::Window || role == QPalette::Base || role == QPalette::Button)
        widget.setAutoFillBackground(true);
}

} // namespace shell::layout
