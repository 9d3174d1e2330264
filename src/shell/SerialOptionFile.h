#pragma once

#include <QString>

namespace shell {

// "SeriNo.txt" beside the program: one Boolean (#TRUE# or #FALSE#) telling whether a purchase asks for serial
// numbers. Created once with the program's current value, then only read.
class SerialOptionFile
{
public:
    // The stored value; a missing file is created holding `current`, which is returned. Throws vb::FileError when
    // the file cannot be read or written, vb::ConversionError when it holds no Boolean.
    static bool loadOrCreate(const QString &path, bool current);
};

} // namespace shell
