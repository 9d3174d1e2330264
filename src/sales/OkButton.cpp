#include "sales/OkButton.h"

#include "platform/ui/DBGrid.h"
#include "shell/Form1.h"

#include <QApplication>
#include <QPushButton>

namespace sales {

namespace {

// "Bekleyin" on OK and the wait pointer while a posting runs; "Tamam" and the pointer come back however it ends.
class WaitWhilePosting
{
public:
    explicit WaitWhilePosting(QPushButton &ok)
        : m_ok(ok)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_ok.setText(QStringLiteral("Bekleyin"));
    }
    ~WaitWhilePosting()
    {
        m_ok.setText(QStringLiteral("Tamam"));
        QApplication::restoreOverrideCursor();
    }
    WaitWhilePosting(const WaitWhilePosting &) = delete;
    WaitWhilePosting &operator=(const WaitWhilePosting &) = delete;

private:
    QPushButton &m_ok;
};

} // namespace

OkButton::OkButton(shell::Form1 &form)
    : m_form(form)
{
    connect(m_form.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void OkButton::Command2_Click()
{
    m_form.Command2->setEnabled(false);
    if (m_form.CariGrid->isVisible()) {
        // A collection takes no receipt number.
        const WaitWhilePosting wait(*m_form.Command2);
        m_form.PostCollection();
        return;
    }
}

} // namespace sales
