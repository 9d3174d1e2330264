#pragma once

namespace io {

// Without TZ in the environment the C library looks at /etc/localtime again on every local-time conversion, and
// the programs convert a date of every row they show or sum. Naming the file TZ stands for lets it read the file
// once. Call it first thing in main(), before any thread starts; a TZ the user set is left as it is.
void pinLocalTimeZone();

} // namespace io
