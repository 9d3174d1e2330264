#include "platform/io/LocalTimeZone.h"
#include "transfer/Form1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    QApplication app(argc, argv);
    transfer::Form1 window;
    window.show();
    return app.exec();
}
