#pragma once

#include <QMainWindow>

namespace transfer {

// Tesvira's one window: a column of large buttons that start each transfer.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
};

} // namespace transfer
