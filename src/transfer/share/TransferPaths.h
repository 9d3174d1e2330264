#pragma once

#include <QString>

namespace transfer {

// Where the transfer program finds its files. ServerPath is the central data folder followed directly by the
// two-character company number ("\\127.0.0.1\KontaroData\01"); LocalPath is the tablet's data folder and ends
// with a separator. Both are Windows-form texts, as they are stored in the settings.
struct TransferPaths
{
    static constexpr const char *kDefaultServerPath = "\\\\127.0.0.1\\KontaroData\\01";
    static constexpr const char *kDefaultLocalPath = "C:\\TabletData\\";

    QString ServerPath = QString::fromLatin1(kDefaultServerPath);
    QString LocalPath = QString::fromLatin1(kDefaultLocalPath);
};

enum class PathKind {
    CompanyFile,   // ServerPath followed by the name: "\\host\KontaroData\01Cari.mdb"
    CentralFolder, // ServerPath less its last two characters (the name is ignored)
    ExchangeFile,  // the central folder followed by the name: "\\host\KontaroData\Tablet.mdb"
    LocalFile,     // LocalPath followed by the name
    ProgramFile,   // the folder of the running program, a separator, the name
};

// The one place file names are built: the name is appended to the Windows-form text as it stands (no separator
// added, so a ServerPath typed with a trailing separator leads where it leads), and only the result is translated
// to this machine's path, names matched without regard to case. Throws std::invalid_argument for a central folder
// of a ServerPath shorter than two characters.
QString windowsPath(PathKind kind, const TransferPaths &paths, const QString &name = {});
QString transferPath(PathKind kind, const TransferPaths &paths, const QString &name = {});

} // namespace transfer
