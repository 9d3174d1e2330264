#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace shell {

class BackupError : public std::runtime_error
{
public:
    explicit BackupError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The ZIP backup of the tablet's data: `<drive>\TabletYedek\yyyymmdd\hhmmData.ZIP` holding every "*.mdb" and then
// every "*.Dat" file of C:\TabletData\ (names matched without regard to case) and the journal `dataPath` +
// "Tablet.Mdb", each once, under its own file name.
//
// A database goes in as a snapshot taken through SQLite's backup API, so that it is consistent even while the
// program has it open; a ".mdb" that is no database goes in as it is. The archive is written under a temporary
// name and renamed: a second backup in the same minute replaces the first only once it is complete, and a failed
// one leaves the earlier archive of that minute as it was. Every failure throws BackupError with a text for the user.
class DataBackup
{
public:
    // `drive` is "C:" or another letter and colon; a letter the path layer does not map is refused.
    DataBackup(QString drive, QString dataPath);

    // The archive's path (Windows form) for the moment given.
    QString archivePath(const QDateTime &moment) const;
    // The files to archive (local paths), in archive order.
    QStringList files() const;
    // Writes the archive for the moment given; returns its local path.
    QString run(const QDateTime &moment) const;

private:
    QString m_drive;
    QString m_dataPath;
};

} // namespace shell
