#pragma once

#include <QMainWindow>

namespace shell {

// The sales program's main window: it owns every control of the sales screen,
// the data controls and the window-level shared state.
class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
};

} // namespace shell
