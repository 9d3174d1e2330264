#include "shell/Label.h"

#include <QMouseEvent>

namespace shell {

Label::Label(QWidget *parent)
    : QLabel(parent)
{
}

void Label::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    emit Change();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace shell
