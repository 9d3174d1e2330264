#pragma once

#include <QObject>

namespace shell {
class Screen;
}

namespace sales {

// The window's side of cancelling and correcting a posted journal line, and the exit button that starts a
// correction: they read the current journal row and the entry boxes, run the window-free cancellation or
// correction, and show what it wrote. A refusal or a failure is shown and leaves every file and list as it was.
class JournalLineActions : public QObject
{
public:
    explicit JournalLineActions(shell::Screen &form);

    // Cancels the journal list's current line (OK showing "Satır Sil", after the question).
    void CancelLine();
    // Applies a started correction to the line CorrectionDigerId names (OK while the exit button shows
    // "Düzeltme"). Applied or refused, the correction ends: "Çıkış", CorrectionDigerId empty, BusyState 0.
    void CorrectLine();
    // "Çıkış" closes the window through its query-unload and unload; "Düzeltme" starts the correction of the
    // journal list's current line.
    void Command3_Click();

private:
    void showBalance(double bakiye, const QString &hesap);
    void refreshLists();

    shell::Screen &m_form;
};

} // namespace sales
