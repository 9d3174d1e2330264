#include "platform/io/LocalTimeZone.h"
#include "platform/ui/GuardedApplication.h"
#include "transfer/window/Form1.h"

// Tesvira reads no command line. A second copy ends at once with status 0; a start whose lock could not be taken
// has shown its message and ends with status 1.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    // A handler's failure is shown in a box and the program goes on.
    ui::GuardedApplication app(argc, argv);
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
