#include "shell/Form1.h"

namespace shell {

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Velmaris  Tablet Programı"));
    resize(1280, 800);
}

} // namespace shell
