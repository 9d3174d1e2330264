#include "shell/DataFolder.h"

#include "common/CSHFileOp.h"
#include "platform/io/WinPath.h"
#include "shell/StartupError.h"

#include <QDir>

namespace shell {

QString DataFolder::localPath()
{
    return QStringLiteral("C:\\TabletData\\");
}

QString DataFolder::networkPath(const QString &host, const QString &firm)
{
    return QStringLiteral("\\\\") + host + QStringLiteral("\\KontaroData\\") + firm;
}

const QStringList &DataFolder::files()
{
    static const QStringList names = {
        QStringLiteral("Cari.mdb"),   QStringLiteral("Stok.mdb"),   QStringLiteral("Index.mdb"),
        QStringLiteral("Tablet.mdb"), QStringLiteral("SeriNo.mdb"), QStringLiteral("Fatura.mdb"),
        QStringLiteral("Temp.mdb"),   QStringLiteral("DataStok.mdb"),
    };
    return names;
}

void DataFolder::create(const QString &dataPath)
{
    if (io::exists(dataPath))
        return;
    const QString local = io::toLocalPath(dataPath);
    if (!QDir().mkdir(local))
        throw StartupError(QStringLiteral("Veri klasörü oluşturulamadı:\n%1\n(%2)").arg(dataPath, local));
}

void DataFolder::seed(const QString &dataPath, const QString &programFolder, common::CSHFileOp &fileOp)
{
    for (const QString &name : files()) {
        if (io::exists(dataPath + name))
            continue;
        fileOp.ClearSourceFiles();
        fileOp.ClearDestFiles();
        fileOp.AddSourceFile(programFolder + QLatin1Char('/') + name);
        fileOp.AddDestFile(dataPath + name);
        fileOp.CopyFiles();
    }
}

} // namespace shell
