#include "shell/DataFolder.h"

#include "core/base/FileNames.h"
#include "platform/db/files/DatabaseCopy.h"
#include "platform/io/WinPath.h"
#include "shell/StartupError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace shell {

QString DataFolder::localPath()
{
    return QStringLiteral("C:\\TabletData\\");
}

bool DataFolder::isFirmNumber(const QString &firm)
{
    return firm.size() == 2 && firm.at(0).isLetterOrNumber() && firm.at(1).isLetterOrNumber();
}

QString DataFolder::networkPath(const QString &host, const QString &firm)
{
    // The firm number becomes part of a path on the share: anything but two letters or digits could lead out of it.
    if (!isFirmNumber(firm))
        throw StartupError(QStringLiteral("Firma numarası geçersiz: \"%1\"\nFirma numarası iki harf ya da rakam "
                                          "olmalıdır (ayar Size\\Firma).")
                               .arg(firm));
    return QStringLiteral("\\\\") + host + QStringLiteral("\\KontaroData\\") + firm;
}

const QStringList &DataFolder::files()
{
    static const QStringList names = {
        core::files::kCari,   core::files::kStok,   core::files::kIndex, core::files::kTablet,
        core::files::kSeriNo, core::files::kFatura, core::files::kTemp,  core::files::kDataStok,
    };
    return names;
}

DataFolder::Sharing DataFolder::sharingOf(const QString &dataPath)
{
    return dataPath == localPath() ? Sharing::Private : Sharing::Shared;
}

void DataFolder::create(const QString &dataPath, Sharing sharing)
{
    if (io::exists(dataPath))
        return;
    const QString local = io::toLocalPath(dataPath);
    // Another terminal may make the same folder at the same moment: a folder that is there now is as good.
    if (::mkdir(QFile::encodeName(local).constData(), sharing == Sharing::Private ? 0700 : 0777) != 0
        && !(errno == EEXIST && QFileInfo(local).isDir()))
        throw StartupError(QStringLiteral("Veri klasörü oluşturulamadı:\n%1\n(%2)").arg(dataPath, local));
}

void DataFolder::seed(const QString &dataPath, const QString &programFolder, Sharing sharing)
{
    for (const QString &name : files()) {
        if (io::exists(dataPath + name))
            continue;
        const QString source = programFolder + QLatin1Char('/') + name;
        if (!QFileInfo(source).isFile()) {
            // No data control of the program opens this file: without its template the start goes on.
            if (name.compare(core::files::kDataStok, Qt::CaseInsensitive) == 0)
                continue;
            throw StartupError(QStringLiteral("Veritabanı şablonu bulunamadı:\n%1").arg(source));
        }
        // A file another terminal put there first is kept: the copy made here is dropped.
        db::DatabaseCopy::createFrom(source, io::toLocalPath(dataPath + name),
                                     sharing == Sharing::Private ? 0600 : 0666);
    }
}

} // namespace shell
