#pragma once

namespace shell {
class Form1;
}

namespace reports {

// The reports button "Yazdır" / "Tahsilat" (Command1). A press first makes the receipt printer current; without
// it nothing at all happens. Then, first match wins: in FTP mode the day receipt print runs (it exports and
// uploads the receipt); with the caption "Tahsilat" the quick collection frame opens for a customer whose balance
// is not zero; otherwise the print panel is shown or hidden, centred, with the main list, the collection and
// discount boxes and the payment-type label usable only while the panel is hidden.
class ReportsButton
{
public:
    explicit ReportsButton(shell::Form1 &form);

    void Command1_Click();

private:
    void quickCollection();
    void togglePrintPanel();

    shell::Form1 &m_form;
};

} // namespace reports
