#pragma once

namespace shell {
class Form1;
}

namespace reports {

// "Z-Raporu Yaz" in the turnover panel: the day's closing summary "Günlük Ciro" on the receipt printer, with the
// six totals as the turnover view shows them. Nothing is printed when the receipt printer is not installed.
class ZReport
{
public:
    explicit ZReport(shell::Form1 &form);

    void ZRaporu_Click();

private:
    shell::Form1 &m_form;
};

} // namespace reports
