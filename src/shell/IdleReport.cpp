#include "shell/IdleReport.h"

#include <QObject>
#include <QTimer>

#include <cstdio>

namespace shell {

void reportIdleWhenAsked(QObject &window)
{
    if (qEnvironmentVariable("VELMARIS_REPORT_IDLE") != QLatin1String("1"))
        return;
    // A zero timer runs after the events already queued.
    QTimer::singleShot(0, &window, [] {
        std::fputs("velmaris idle\n", stdout);
        std::fflush(stdout);
    });
}

} // namespace shell
