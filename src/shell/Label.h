#pragma once

#include <QLabel>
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

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace shell
