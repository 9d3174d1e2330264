#pragma once

#include <QComboBox>

namespace shell {

// A list combo whose click handler runs whenever an entry is chosen, by the user or by code (setListIndex), as
// the handlers of the sales screen expect. QComboBox::setCurrentIndex alone raises no activation, so code that
// means "choose this entry" goes through setListIndex.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    int ListIndex() const { return currentIndex(); }
    // Chooses the entry (-1 for none) and runs Click() before returning, even when it was already chosen.
    void setListIndex(int index);
    QString Text() const { return currentText(); }

signals:
    void Click();
};

} // namespace shell
