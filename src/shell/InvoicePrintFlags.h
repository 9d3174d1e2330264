#pragma once

#include <QString>

namespace shell {

// The invoice print flags as the window holds them: ten characters "0" or "1" from a stored text, missing ones
// "0", anything but "1" "0". Read at the first activation and kept so by every change of the invoice options.
QString invoicePrintFlagsFrom(const QString &stored);

} // namespace shell
