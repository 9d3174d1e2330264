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
    // A day chosen in the popup by a tap or by Enter closes it; the date box has taken the day by then.
    QCalendarWidget *calendar = calendarWidget();
    connect(calendar, &QCalendarWidget::clicked, this, [this] { emit closeUp(); });
    connect(calendar, &QCalendarWidget::activated, this, [this] { emit closeUp(); });
}

void DTPicker::setValue(const QDate &value)
{
    if (value.isValid())
        setDate(value);
}

} // namespace ui
