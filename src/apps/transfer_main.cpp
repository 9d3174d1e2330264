#include "platform/io/LocalTimeZone.h"
#include "transfer/Form1.h"

#include <QApplication>

// Tesvira reads no command line. A second copy ends at once.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    QApplication app(argc, argv);
    transfer::Form1 window;
    if (window.Form_Load() == transfer::Form1::LoadResult::Refused)
        return 0;
    window.show();
    return app.exec();
}
