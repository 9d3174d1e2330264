#include "platform/io/LocalTimeZone.h"
#include "platform/ui/GuardedApplication.h"
#include "window/Form1.h"

// The sales program reads no command line. A second copy ends at once with status 0 (the user simply started it
// twice); a start-up that failed has shown its message and ends with status 1.
int main(int argc, char **argv)
{
    io::pinLocalTimeZone();
    // A handler's failure is shown in a box and the program goes on.
    ui::GuardedApplication app(argc, argv);
    window::Form1 window;
    switch (window.Form_Load()) {
    case window::Form1::LoadResult::Refused:
        return 0;
    case window::Form1::LoadResult::Failed:
        return 1;
    case window::Form1::LoadResult::Loaded:
        break;
    }
    window.show();
    return app.exec();
}
