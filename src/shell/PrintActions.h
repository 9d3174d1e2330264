#pragma once

namespace shell {

// The print buttons as the customer list presses them: the print panel's day and all-lines receipts (1 and 2) and
// the reports button. The reports' print buttons answer; the lists only know this much of them.
class PrintActions
{
public:
    virtual void Command5_Click(int index) = 0;
    virtual void Command1_Click() = 0;

protected:
    ~PrintActions() = default;
};

} // namespace shell
