#include "shell/CompanyInfoFile.h"

#include "platform/io/WinPath.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/SequentialFile.h"

namespace shell {

CompanyInfo CompanyInfoFile::defaults()
{
    return {QStringLiteral("Velmaris"),
            QStringLiteral("Adres"),
            QStringLiteral("Tel : 0 (212) 000 00 00"),
            QStringLiteral("8"),
            QStringLiteral("C:\\TabletData\\"),
            QStringLiteral("Mali Değeri Yoktur.")};
}

CompanyInfo CompanyInfoFile::loadOrCreate(const QString &path)
{
    const QString local = io::toLocalPath(path);
    if (!io::exists(local)) {
        const CompanyInfo info = defaults();
        vb::SequentialWriter writer(local);
        for (const QString &entry : info)
            writer.write({entry});
        writer.commit();
        return info;
    }
    CompanyInfo info;
    vb::SequentialReader reader(local);
    for (QString &entry : info) {
        if (reader.atEnd())
            break;
        const QVariant value = reader.input();
        entry = value.isNull() ? QString() : vb::CStr(value);
    }
    return info;
}

} // namespace shell
