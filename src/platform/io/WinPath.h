#pragma once

#include <QString>
#include <QStringList>

namespace io {

// Paths as the programs were written to use them ("C:\TabletData\Cari.Mdb", "\\host\share\Merkez") translated to
// this machine, and the few facts about the running program that paths depend on.
//
// Translation rules:
//   "C:\rest"             -> "<home>/rest"; "\rest" (root of the current drive) too, the current drive being C:
//   "\\host\share\rest"   -> "<UNC root>/host/share/rest"; UNC root = $VELMARIS_UNC_ROOT, default "/mnt".
//                            ".." never climbs above the UNC root: it is clamped there.
//   "D:\rest" (any other  -> the folder named by $VELMARIS_DRIVE_D if set, otherwise the n-th mounted removable
//    drive letter)            volume in mount-point order (D = first, E = second, ...), otherwise "<home>/D/rest"
//                            so that a letter we cannot map still names a definite place under the user's control.
//   "/abs/linux/path"     -> used as it is.
//   "relative\path"       -> relative to the current folder, as the runtime resolved it.
// Backslashes become slashes, "." and ".." are folded, and every component that exists is resolved without regard
// to case ("Cari.Mdb" finds "Cari.mdb"); a component that does not exist keeps its spelling, so the result can name
// a file that is about to be created.
QString toLocalPath(const QString &path);
// The folder toLocalPath resolves a path below (the UNC root, a drive's folder, the home folder, the current folder,
// or "/"): the same text under the same base names the same place while the folders below stay as they are.
QString localPathBase(const QString &path);

// For a path under the UNC root: the first of its folders or files below "<UNC root>/host/share" that is a symbolic
// link, or "" (none, or a path elsewhere). What a link inside a share leads to lies outside the share; the root, the
// host and the share themselves may be links (how the share is mounted).
QString linkInsideShare(const QString &localPath);

// The folder a drive letter stands for, by the rules above ("C" is the home folder).
QString driveRoot(QChar letter);
// The mounted removable volumes (under /media or /run/media) in mount-point order: the drives "D:", "E:", ...
QStringList removableVolumes();
// The letters other than C that name a folder of their own: those set by $VELMARIS_DRIVE_<letter> and those of the
// mounted removable volumes, in order ("D", "E", ...). A letter not listed falls back to "<home>/<letter>".
QList<QChar> mappedDriveLetters();

// The folder that holds the running executable (templates, Firmam.txt, Logo.jpg live there).
QString programFolder();
void setProgramFolder(const QString &folder); // tests; an empty folder restores the default

// The executable's file name without extension as it was started (argv[0], not the resolved link), so that a link
// named "VelmarisRerizu3" is terminal 3.
QString exeName();
void setExeName(const QString &name); // tests; an empty name restores the default

// Whether a file or folder exists, names matched without regard to case (the runtime's Dir test). Takes Windows or
// Linux paths.
bool exists(const QString &path);

} // namespace io
