#pragma once

#include "reports/ReportsButton.h"

#include <QObject>
#include <QString>

namespace shell {
class Form1;
}

namespace reports {

// The print buttons of the sales screen: "Yazdır" (Command1) and the print panel's "Günlük Yazdır " and "Tümünü
// Yazdır" (Command5). The printing itself is not built yet; for now the buttons do what the customer list's
// statement and print-panel buttons rely on, and nothing is printed:
// - Command5(1), and Command5(2) unless it reads "Yazdır", rebuild the current customer's statement from the day
//   of DTPicker1; pressed while "Cari Hesap" is disabled, they show it (PrintSteps);
// - Command5(2) enables Command5(1) and reads "Tümünü Yazdır" again;
// - Command1 is the reports button (ReportsButton).
class PrintButtons : public QObject
{
public:
    explicit PrintButtons(shell::Form1 &form);

    void Command5_Click(int index);
    void Command1_Click();

private:
    QString currentCustomerCode() const;

    shell::Form1 &m_form;
    ReportsButton m_reports;
};

} // namespace reports
