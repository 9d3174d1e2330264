#pragma once

#include <QLabel>
#include <QPointF>
#include <QString>

namespace shell {

// A caption label whose change handler runs at once when code writes its caption, as the handlers of the sales
// screen expect: writing a label is how one handler hands work to another.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    // Writes the caption; Change() runs before this returns when the caption differs.
    void setCaption(const QString &caption);

signals:
    void Change();
    void Click();
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; the position in twips, and on the screen in
    // pixels (where a popup opens).
    void MouseDown(int button, int shift, QPointF pos, QPoint screenPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace shell
