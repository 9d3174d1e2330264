#pragma once

#include <QDate>
#include <QDateEdit>

namespace ui {

// The date picker: a date box shown as "dd.MM.yyyy" with a calendar that drops down.
//
// change() is raised synchronously whenever the value changes, whether the user picked or typed a day or code set
// it (setValue), so that the window's change handler runs at once. Setting the value it already has raises
// nothing. closeUp() is raised when the calendar closes after the user chose a
// day in it.
class DTPicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DTPicker(QWidget *parent = nullptr);

    QDate Value() const { return date(); }
    void setValue(const QDate &value);

    // The calendar that drops down. It is made when first wanted: by this call, or by the tap or the key that
    // drops it (making one costs a window that holds several pickers a good part of its start).
    QCalendarWidget *calendarWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    void change();
    void closeUp();

private:
    bool m_calendarWired = false;
};

} // namespace ui
