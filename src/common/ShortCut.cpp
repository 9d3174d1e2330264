#include "common/ShortCut.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/RegularFile.h"
#include "platform/io/WinPath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

namespace common {

namespace {

// Quotes an argument of a desktop entry's Exec key: inside double quotes the
// characters " ` $ and \ are escaped with a backslash, and the whole value is
// then escaped once more as a desktop-entry string (backslash doubled).
QString execArgument(const QString &path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A literal percent sign is a field code unless doubled.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

// Desktop-entry values are one line: line breaks are written as escapes.
QString entryValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return value;
}

} // namespace

QString specialFolder(const QString &name)
{
    if (name.compare(QLatin1String("Desktop"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("AllUsersDesktop"), Qt::CaseInsensitive) == 0) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return desktop.isEmpty() ? QDir::home().filePath(QStringLiteral("Desktop")) : desktop;
    }
    if (name.compare(QLatin1String("Programs"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("StartMenu"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    return io::toLocalPath(name);
}

void Create_ShortCut(const QString &TargetPath, const QString &ShortCutPath, const QString &ShortCutname,
                     const QString &WorkPath, qint16 Window_Style, qint16 IconNum)
{
    const QString folder = specialFolder(ShortCutPath);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Kısayol klasörü oluşturulamadı: %1").arg(folder).toStdString());

    const QString target = io::toLocalPath(TargetPath);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=%1\n").arg(entryValue(ShortCutname));
    text += QStringLiteral("Exec=%1\n").arg(execArgument(target));
    if (!WorkPath.isEmpty())
        text += QStringLiteral("Path=%1\n").arg(entryValue(io::toLocalPath(WorkPath)));
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-Velmaris-WindowStyle=%1\n").arg(Window_Style);
    text += QStringLiteral("X-Velmaris-IconLocation=%1\n")
                .arg(entryValue(target + QLatin1Char(',') + QString::number(IconNum)));

    // The link name becomes a file name: keep it inside the folder.
    QString fileName = ShortCutname;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        fileName = QStringLiteral("_");
    const QString path = QDir(folder).filePath(fileName + QStringLiteral(".desktop"));

    const QByteArray bytes = text.toUtf8();
    // Every start writes the shortcut: one that already reads so is left as it is, without a synced rewrite.
    // Read as a regular file only: a FIFO under the name would hold the start for ever.
    const io::RegularFile existing(path);
    const bool same = existing.isOpen() && existing.size() == bytes.size() && existing.read(0, bytes.size()) == bytes;
    try {
        if (!same)
            io::AtomicFile::save(path, bytes);
    } catch (const io::FileWriteError &error) {
        throw std::runtime_error(
            QStringLiteral("Kısayol yazılamadı: %1").arg(QString::fromStdString(error.what())).toStdString());
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace common
