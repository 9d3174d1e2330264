#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace devices {

class ZipError : public std::runtime_error
{
public:
    explicit ZipError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Writes a new ZIP archive, all or nothing: the entries are compressed into a temporary file beside the archive,
// which is synced and only then takes the archive's name, replacing an archive of that name. Until then, and when
// anything fails, the file that had the name stays as it was and the temporary file is removed.
//
// The files added are read when the archive is written (commit), not when they are added: they must stay until then.
class ZipWriter
{
public:
    explicit ZipWriter(QString archive);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Adds the file under the entry name. A second entry of the same name is refused (ZipError).
    void addFile(const QString &file, const QString &entryName);
    QStringList entryNames() const { return m_entries; }

    // Writes the archive and puts it in place; throws ZipError naming what failed. An archive needs an entry.
    void commit();

private:
    struct Archive;
    QString m_archive;
    QString m_temporary;
    std::unique_ptr<Archive> m_zip;
    QStringList m_entries;
};

} // namespace devices
