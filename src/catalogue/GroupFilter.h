#pragma once

#include <QObject>

namespace shell {
class WindowServices;
struct CustomerListArea;
struct DataControlsArea;
struct EntryLineArea;
struct HeaderArea;
struct SharedState;
}

namespace catalogue {

// The group combo and its switch: the combo filters the customer list by customer group or the product list by
// product group, the button beside it ("Cari"/"Stok") switches which groups it lists. Every choice, by the user or
// made in code, is applied once the switch is enabled, and remembered under Size\CGurup or Size\SGurup.
class GroupFilter : public QObject
{
public:
    GroupFilter(shell::CustomerListArea &customers, shell::HeaderArea &header, shell::EntryLineArea &entry,
                shell::SharedState &state, shell::DataControlsArea &data, shell::WindowServices &window);

    void GurupCombo_Click();
    void ComboCmd_Click();

private:
    void chooseCustomerGroup(const QString &group);
    void chooseProductGroup(const QString &group);

    shell::CustomerListArea &m_customers;
    shell::HeaderArea &m_header;
    shell::EntryLineArea &m_entry;
    shell::SharedState &m_state;
    shell::DataControlsArea &m_data;
    shell::WindowServices &m_window;
};

} // namespace catalogue
