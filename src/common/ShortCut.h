#pragma once

#include <QString>

namespace common {

// Writes (or rewrites) a desktop launcher for a program: a freedesktop
// ".desktop" file named after the link, in the special folder named by
// shortCutPath ("Desktop" is the user's desktop folder). Throws
// std::runtime_error when the folder cannot be written.
void Create_ShortCut(const QString &TargetPath, const QString &ShortCutPath, const QString &ShortCutname,
                     const QString &WorkPath, qint16 Window_Style, qint16 IconNum);

// The folder a special-folder name stands for ("Desktop", "Programs", ...).
QString specialFolder(const QString &name);

} // namespace common
