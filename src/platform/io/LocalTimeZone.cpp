/*
 * Sets TZ for the process only when it is unset and /etc/localtime exists.
 */
#include "LocalTimeZone.h"

#include <QFile>

#include <cstdlib>

namespace io {

void pinLocalTimeZone()
{
    if (std::getenv("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    ::setenv("TZ", ":/etc/localtime", 0);
}

} // namespace io
