#pragma once

#include <QObject>

namespace shell {
class Screen;
}

namespace catalogue {

// The group combo and its switch: the combo filters the customer list by customer group or the product list by
// product group, the button beside it ("Cari"/"Stok") switches which groups it lists. Every choice, by the user or
// made in code, is applied once the switch is enabled, and remembered under Size\CGurup or Size\SGurup.
class GroupFilter : public QObject
{
public:
    explicit GroupFilter(shell::Screen &form);

    void GurupCombo_Click();
    void ComboCmd_Click();

private:
    void chooseCustomerGroup(const QString &group);
    void chooseProductGroup(const QString &group);

    shell::Screen &m_form;
};

} // namespace catalogue
