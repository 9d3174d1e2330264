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

signals:
    void change();
    void closeUp();
};

} // namespace ui
