#pragma once

#include <QString>
#include <QStringList>

namespace common {
class CSHFileOp;
}

namespace shell {

// The tablet's data folder: where it is in each connection mode, making it, and seeding its database files from
// the templates beside the program. Paths are in Windows form, as DataPath holds them.
class DataFolder
{
public:
    // The local folder (local and FTP modes).
    static QString localPath();
    // The central folder in network mode: "\\host\KontaroData\" followed by the firm number, with no separator
    // after it, because the central files carry the firm number as a prefix of their names.
    static QString networkPath(const QString &host, const QString &firm);

    // The database files of the folder, in seeding order.
    static const QStringList &files();

    // Creates the folder when nothing of that name exists. Only the last level is made, as a network share that
    // is not there must not be stood in for by a local folder of its name. Throws StartupError.
    static void create(const QString &dataPath);
    // Copies each missing file from the template of the same name in the program's folder through `fileOp`; an
    // existing file is never replaced. A failed copy is reported by the file operation itself and the next file
    // follows; the missing file surfaces when it is first opened.
    static void seed(const QString &dataPath, const QString &programFolder, common::CSHFileOp &fileOp);
};

} // namespace shell
