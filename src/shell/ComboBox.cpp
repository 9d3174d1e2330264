/*
 * Funnels both a user's pick and a choice made by code into Click().
 */
#include "shell/ComboBox.h"

namespace shell {

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void ComboBox::setListIndex(int index)
{
    setCurrentIndex(index);
    emit Click();
}

} // namespace shell
