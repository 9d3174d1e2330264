/*
 * Joins a name to the folder its kind calls for, as Windows-form text that transferPath() then
 * turns into a local path.
 */
#include "transfer/share/TransferPaths.h"

#include "platform/io/WinPath.h"

#include <stdexcept>

namespace transfer {

QString windowsPath(PathKind kind, const TransferPaths &paths, const QString &name)
{
    switch (kind) {
    case PathKind::CompanyFile:
        return paths.ServerPath + name;
    case PathKind::CentralFolder:
    case PathKind::ExchangeFile:
        // chopped(2) requires at least two characters, so a shorter text must be stopped here.
        if (paths.ServerPath.size() < 2)
            throw std::invalid_argument("central path shorter than two characters");
        // "\\host\Data\01" becomes "\\host\Data\", whose closing separator lets the name follow
        // directly.
        return paths.ServerPath.chopped(2) + (kind == PathKind::ExchangeFile ? name : QString());
    case PathKind::LocalFile:
        return paths.LocalPath + name;
    case PathKind::ProgramFile:
        return io::programFolder() + QLatin1Char('/') + name;
    }
    return {};
}

QString transferPath(PathKind kind, const TransferPaths &paths, const QString &name)
{
    return io::toLocalPath(windowsPath(kind, paths, name));
}

} // namespace transfer
