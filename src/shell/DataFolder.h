#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The tablet's data folder: where it is in each connection mode, making it, and seeding its database files from
// the templates beside the program. Paths are in Windows form, as DataPath holds them.
class DataFolder
{
public:
    // The tablet's own folder holds customer data for this user alone (folder 0700, files 0600); on a network
    // share, files keep what the share gives, as the other terminals and the central side must open them.
    enum class Sharing { Private, Shared };
    // The local folder is private; any other (the central share) is shared.
    static Sharing sharingOf(const QString &dataPath);

    // The local folder (local and FTP modes).
    static QString localPath();
    // The central folder in network mode: "\\host\KontaroData\" followed by the firm number, with no separator
    // after it, because the central files carry the firm number as a prefix of their names. Throws StartupError
    // when the firm number is not two letters or digits.
    static QString networkPath(const QString &host, const QString &firm);
    static bool isFirmNumber(const QString &firm);

    // The database files of the folder, in seeding order.
    static const QStringList &files();

    // Creates the folder when nothing of that name exists (a folder made meanwhile by another terminal is fine).
    // Only the last level is made, as a network share that is not there must not be stood in for by a local folder
    // of its name. Throws StartupError.
    static void create(const QString &dataPath, Sharing sharing);
    // Copies each missing file from the template of the same name in the program's folder (see db::DatabaseCopy);
    // an existing file is never replaced, nor one that another terminal seeds meanwhile. Throws StartupError for a
    // missing template, io::FileWriteError naming the file for a copy that cannot be made.
    static void seed(const QString &dataPath, const QString &programFolder, Sharing sharing);
};

} // namespace shell
