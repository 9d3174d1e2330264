#include "platform/io/LocalTimeZone.h"
#include "transfer/Form1.h"

#include <QApplication>

// Tesvira reads no command line. A second copy ends at once with status 0; a start whose lock could not be taken
// has shown its message and ends with status 1.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    QApplication app(argc, argv);
    transfer::Form1 window;
    switch (window.Form_Load()) {
    case transfer::Form1::LoadResult::Refused:
        return 0;
    case transfer::Form1::LoadResult::Failed:
        return 1;
    case transfer::Form1::LoadResult::Loaded:
        break;
    }
    window.show();
    return app.exec();
}
