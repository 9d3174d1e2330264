#pragma once

#include <QString>
#include <QVariant>

namespace vb {

// The forms runtime's Format with the Turkish number and date conventions.
// Numbers round half away from zero. An empty format gives the value's CStr.
QString Format(const QVariant &value, const QString &format = QString());

} // namespace vb
