#include "DTPicker.h"

#include "platform/io/Clock.h"

#include <QCalendarWidget>

namespace ui {

DTPicker::DTPicker(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setDate(io::Clock::today());
    connect(this, &QDateEdit::dateChanged, this, [this] { emit change(); });
}

QCalendarWidget *DTPicker::calendarWidget()
{
    QCalendarWidget *calendar = QDateEdit::calendarWidget();
    if (calendar && !m_calendarWired) {
        m_calendarWired = true;
        // A day chosen in the popup by a tap or by Enter closes it; the date box has taken the day by then.
        connect(calendar, &QCalendarWidget::clicked, this, [this] { emit closeUp(); });
        connect(calendar, &QCalendarWidget::activated, this, [this] { emit closeUp(); });
    }
    return calendar;
}

// The calendar drops down on a press or a key (F4, Alt+Down): it is made and wired before the box handles them.
void DTPicker::mousePressEvent(QMouseEvent *event)
{
    calendarWidget();
    QDateEdit::mousePressEvent(event);
}

void DTPicker::keyPressEvent(QKeyEvent *event)
{
    calendarWidget();
    QDateEdit::keyPressEvent(event);
}

void DTPicker::setValue(const QDate &value)
{
    if (value.isValid())
        setDate(value);
}

} // namespace ui
