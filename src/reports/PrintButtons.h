#pragma once

#include <QObject>
#include <QString>

namespace shell {
class Form1;
}

namespace reports {

// The print buttons of the sales screen: "Yazdır" (Command1) and the print panel's "Günlük Yazdır " and "Tümünü
// Yazdır" (Command5). The printing itself is not built yet; for now the buttons do what the customer list's
// statement and print-panel buttons rely on, and nothing is printed:
// - Command5(1) pressed while "Cari Hesap" is disabled enables it again and shows the statement frame in front;
// - Command5(2) enables Command5(1) and reads "Tümünü Yazdır" again;
// - Command1 opens and closes the print panel, centred on the window.
class PrintButtons : public QObject
{
public:
    explicit PrintButtons(shell::Form1 &form);

    void Command5_Click(int index);
    void Command1_Click();

private:
    QString currentCustomerCode() const;

    shell::Form1 &m_form;
};

} // namespace reports
