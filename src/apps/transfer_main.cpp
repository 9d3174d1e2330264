#include "transfer/Form1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    transfer::Form1 window;
    window.show();
    return app.exec();
}
