#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace transfer {

// The small files a tablet data folder keeps of its own beside its databases (its identity, its transfer
// generation, an unfinished take-over): read as a regular file only, without following a link or waiting on it, and
// never beyond a few dozen bytes; written whole and synced before they take their name, so that a kill never leaves
// half of one.
class FolderFile
{
public:
    // The file's bytes, or none when no file of that name is there. Throws TransferRefused (see FailureCause.h)
    // "<what> Okunamadı (<file>: <why>)" for a link, anything but a regular file, a file longer than `most` bytes or
    // one that cannot be read.
    static std::optional<QByteArray> read(const QString &file, qint64 most, const QString &what);
    // Refuses the file as read() does, `why` saying what is wrong with it.
    [[noreturn]] static void refuse(const QString &file, const QString &what, const QString &why);

    // Writes the file whole, readable by its owner alone, in the place of any file of that name. Throws
    // TransferRefused "<what> Yazılamadı (<why>)" when it cannot.
    static void write(const QString &file, const QByteArray &bytes, const QString &what);
};

} // namespace transfer
