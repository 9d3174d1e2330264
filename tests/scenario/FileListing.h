#pragma once

#include <QString>
#include <QStringList>

// The files under a folder, sorted, each as "<path relative to the folder> <size in bytes>"; a ZIP archive is
// followed by one line per entry, "<archive>: <entry> <size>". A path that names a file lists that file alone.
class FileListing
{
public:
    static QStringList list(const QString &folder);

private:
    static QStringList zipEntries(const QString &archive);
};
