#pragma once

#include <QString>

#include <stdexcept>

namespace print {

// Printing could not go on: no printer, a folder that cannot take the file, a back-end that failed. The document
// it happened in is cancelled; nothing of it is left pending.
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(const QString &why) : std::runtime_error(why.toStdString()) {}
};

} // namespace print
