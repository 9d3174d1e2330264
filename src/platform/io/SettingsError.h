#pragma once

#include <QString>

#include <stdexcept>

namespace io {

// A settings file (or the key file beside it) that cannot be read or written. The message names the file.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace io
