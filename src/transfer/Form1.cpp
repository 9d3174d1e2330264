/*
 * Gives the main window its object name, title and starting size.
 */
#include "transfer/Form1.h"

namespace transfer {

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tesvira"));
    resize(480, 640);
}

} // namespace transfer
