#include "shell/LongPressExit.h"

#include "platform/io/Clock.h"
#include "shell/ProgramState.h"
#include "shell/SharedState.h"
#include "shell/TextBox.h"
#include "shell/WindowServices.h"
#include "shell/areas/ComponentsArea.h"
#include "shell/areas/EntryLineArea.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace shell {

LongPressExit::LongPressExit(EntryLineArea &entry, ComponentsArea &components, SharedState &state,
                             WindowServices &window)
    : m_entry(entry), m_components(components), m_state(state), m_window(window)
{
    // The button's own pressed/released signals also fire when the finger slides off and back on it; the hold is
    // measured from the press to the lifting of the finger, wherever it then is.
    m_entry.Command3->installEventFilter(this);
    for (TextBox *box : m_entry.Text1)
        connect(box, &TextBox::MouseUp, this, [this] { Text1_MouseUp(); });
    connect(m_components.Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

LongPressExit::~LongPressExit()
{
    showHourglass(false);
}

bool LongPressExit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entry.Command3 && m_entry.Command3->isEnabled()) {
        // A quick second tap arrives as a double click; it is a press all the same.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            Command3_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            Command3_MouseUp();
    }
    return QObject::eventFilter(watched, event);
}

void LongPressExit::showHourglass(bool on)
{
    if (on == m_hourglass)
        return;
    m_hourglass = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void LongPressExit::Command3_MouseDown()
{
    m_state.LongPressUntil = float(io::Clock::secondsSinceMidnight()) + kHoldSeconds;
    program().LayoutFixed = false;
    m_exitHeld = true;
    showHourglass(true);
    m_components.Timer1->start();
}

void LongPressExit::Command3_MouseUp()
{
    m_components.Timer1->stop();
    m_state.LongPressUntil = 0;
    m_exitHeld = false;
    showHourglass(false);
}

void LongPressExit::Text1_MouseUp()
{
    m_components.Timer1->stop();
}

void LongPressExit::Timer1_Timer()
{
    const float now = float(io::Clock::secondsSinceMidnight());
    if (!(now > m_state.LongPressUntil) || std::lround(m_state.LongPressUntil) == 0)
        return;
    m_state.LongPressUntil = 0;
    // A grid's deadline is only cleared; the program closes only while the exit button is still held.
    if (!m_exitHeld || !m_hourglass)
        return;
    m_exitHeld = false;
    program().LayoutFixed = false;
    showHourglass(false);
    m_window.mainWindow().close();
}

} // namespace shell
