#include "platform/ui/DTPicker.h"

#include "platform/io/Clock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DTPickerTest, ChangesRunTheChangeHandlerAtOnce)
{
    io::Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    ui::DTPicker picker;
    io::Clock::reset();
    EXPECT_EQ(picker.Value(), QDate(2026, 12, 13)) << "a new picker shows today";
    EXPECT_EQ(picker.text(), "13.12.2026");

    std::vector<std::string> events;
    QObject::connect(&picker, &ui::DTPicker::change,
                     [&] { events.push_back("change " + picker.text().toStdString()); });
    QObject::connect(&picker, &ui::DTPicker::closeUp, [&] { events.push_back("closeUp"); });

    picker.setValue(QDate(2025, 3, 5));
    picker.setValue(QDate(2025, 3, 5)); // the same day: no change
    picker.setValue(QDate());           // no day: ignored
    EXPECT_EQ(events, (std::vector<std::string>{"change 05.03.2025"}));

    // A day chosen in the calendar is taken, then the calendar closes.
    events.clear();
    QCalendarWidget *calendar = picker.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    emit calendar->activated(QDate(2025, 4, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"change 01.04.2025", "closeUp"}));
    EXPECT_EQ(picker.Value(), QDate(2025, 4, 1));
}

// The calendar is made only when it drops down: the one the box drops itself on F4 closes on a chosen day as well.
TEST(DTPickerTest, TheCalendarTheBoxDropsClosesOnAChosenDay)
{
    ui::DTPicker picker;
    EXPECT_EQ(picker.findChild<QCalendarWidget *>(), nullptr) << "no calendar before one is wanted";
    picker.show();
    std::vector<std::string> events;
    QObject::connect(&picker, &ui::DTPicker::closeUp, [&] { events.push_back("closeUp"); });

    QKeyEvent drop(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(&picker, &drop);
    QCalendarWidget *calendar = picker.findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr) << "F4 drops the calendar";
    emit calendar->activated(QDate(2025, 6, 2));
    EXPECT_EQ(events, (std::vector<std::string>{"closeUp"}));
    EXPECT_EQ(picker.Value(), QDate(2025, 6, 2));
}

} // namespace
