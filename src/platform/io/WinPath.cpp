/*
 * Maps Windows-style paths onto the Linux file tree. A path's beginning selects a base folder, its
 * remaining components are folded, and each is then matched against the names on disk without
 * regard to case. Drive letters lead to the home folder, a folder set in the environment or a
 * removable volume. The program's folder and name can be overridden, and those overrides are
 * shared by the whole process behind one mutex.
 */
#include "platform/io/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace io {

namespace {

// The mutex guards both strings; an empty string means no override.
struct Overrides
{
    QMutex mutex;
    QString programFolder;
    QString exeName;
};

// Built at first use, so it is ready even for a call made during static initialisation.
Overrides &overrides()
{
    static Overrides o;
    return o;
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString uncRoot()
{
    const QString root = qEnvironmentVariable("VELMARIS_UNC_ROOT");
    return root.isEmpty() ? QStringLiteral("/mnt") : QDir::cleanPath(root);
}

// Splits on either separator, drops empty and "." components and folds "..", never climbing above the root the
// components are relative to.
QStringList foldComponents(QStringView rest)
{
    QStringList parts;
    // Only '/' divides here, so callers turn backslashes into it first.
    for (const QStringView part : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        // A ".." with nothing left to remove is dropped: "a/../../b" gives just "b".
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part.toString();
    }
    return parts;
}

// The spelling under which `name` exists in `folder`, matched without regard to case; the exact spelling wins
// and costs no listing.
std::optional<QString> existingSpelling(const QString &folder, const QString &name)
{
    const QString exact = folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
    // isSymLink() also accepts a dangling link, for which exists() is false.
    QFileInfo info(exact);
    if (info.exists() || info.isSymLink())
        return name;
    // Sorted by name, so when several entries differ only in case the first in that order is
    // taken.
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    const QString folded = name.toCaseFolded();
    for (const QString &entry : entries) {
        if (entry.toCaseFolded() == folded)
            return entry;
    }
    return std::nullopt;
}

// Existing folders get their stored spelling and the rest stays as asked, so the result also
// serves for a file about to be created. With "/mnt/host/Data" on disk, root "/mnt" and components
// "Host", "DATA", "new.txt" give "/mnt/host/Data/new.txt".
QString resolveBelow(const QString &root, const QStringList &components, bool trailingSeparator)
{
    // A path spelt as it is stored is the common case (every database file is opened by its own path many times a
    // minute): one look at the whole path instead of one per folder.
    QString exact = root;
    for (const QString &component : components) {
        if (!exact.endsWith(u'/'))
            exact += u'/';
        exact += component;
    }
    if (trailingSeparator && !exact.endsWith(u'/'))
        exact += u'/';
    if (QFileInfo::exists(exact))
        return exact;

    QString result = root;
    bool resolving = true;
    for (const QString &component : components) {
        QString spelling = component;
        if (resolving) {
            if (const auto found = existingSpelling(result, component))
                spelling = *found;
            else
                resolving = false; // nothing below a missing component can exist
        }
        if (!result.endsWith(u'/'))
            result += u'/';
        result += spelling;
    }
    if (trailingSeparator && !result.endsWith(u'/'))
        result += u'/';
    return result;
}

} // namespace

QStringList removableVolumes()
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
            roots << root;
    }
    // driveRoot() assigns letters by position in this list, so the order must not depend on the
    // mount order. A new volume that sorts earlier still shifts the letters after it.
    std::sort(roots.begin(), roots.end());
    return roots;
}

// Follows the rules of driveRoot() and must change with it. With two volumes and a variable set
// for G, the result is D, E and G.
QList<QChar> mappedDriveLetters()
{
    const qsizetype volumes = removableVolumes().size();
    QList<QChar> letters;
    for (char16_t letter = u'D'; letter <= u'Z'; ++letter) {
        const QByteArray variable = "VELMARIS_DRIVE_" + QString(QChar(letter)).toLatin1();
        if (!qEnvironmentVariable(variable.constData()).isEmpty() || letter - u'D' < volumes)
            letters << QChar(letter);
    }
    return letters;
}

// A configured folder takes precedence over the volume at that letter's position, and the other
// volumes keep their letters. A letter with neither becomes a folder of that name in the home
// folder, which may not exist.
QString driveRoot(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper == u'C')
        return QDir::homePath();
    const QByteArray variable = "VELMARIS_DRIVE_" + QString(upper).toLatin1();
    const QString configured = qEnvironmentVariable(variable.constData());
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    const QStringList volumes = removableVolumes();
    // D is 0 and E is 1; A and B come out negative, hence the lower bound.
    const int index = upper.unicode() - u'D';
    if (index >= 0 && index < volumes.size())
        return volumes.at(index);
    return QDir::homePath() + u'/' + upper;
}

// The double separator is tested first, since the single-separator cases below would match it too;
// "//host/share" therefore counts as a network path. Folding happens below the chosen base, so
// ".." cannot leave a drive or the network root: "D:\..\x" is "x" in the root of D.
QString toLocalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString unified = path;
    unified.replace(u'\\', u'/');
    // Folding loses a final separator, so it is noted here and put back. A lone separator is the
    // root itself and does not count.
    const bool trailing = isSeparator(path.back()) && path.size() > 1;

    // "\\host\share\rest": everything stays below the UNC root.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return resolveBelow(uncRoot(), foldComponents(QStringView(unified).mid(2)), trailing);

    // "X:\rest" and the drive-relative "X:rest" alike.
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        return resolveBelow(driveRoot(path[0]), foldComponents(QStringView(unified).mid(2)), trailing);

    // "\rest" is the root of the current drive, which is always C: here; "/rest" is a Linux path.
    if (path[0] == u'\\')
        return resolveBelow(QDir::homePath(), foldComponents(QStringView(unified).mid(1)), trailing);
    if (path[0] == u'/')
        return resolveBelow(QStringLiteral("/"), foldComponents(unified), trailing);

    // The current folder is folded together with the path, so here ".." may climb: from "/home/u",
    // "..\x" gives "/home/x".
    const QString absolute = QDir::currentPath() + u'/' + unified;
    return resolveBelow(QStringLiteral("/"), foldComponents(absolute), trailing);
}

// Repeats the tests of toLocalPath() in the same order, and the two must stay in step. An empty
// path gives the current folder here but an empty result there.
QString localPathBase(const QString &path)
{
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return uncRoot();
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        return driveRoot(path[0]);
    if (!path.isEmpty() && path[0] == u'\\')
        return QDir::homePath();
    if (!path.isEmpty() && path[0] == u'/')
        return QStringLiteral("/");
    return QDir::currentPath();
}

// Returns the first symbolic link below the share, or an empty string when there is none or the
// path lies outside the network root. For "/mnt/srv/data/a/b" it looks at ".../data/a" and then
// ".../a/b".
QString linkInsideShare(const QString &localPath)
{
    const QString root = uncRoot();
    const QString path = QDir::cleanPath(localPath);
    // The added '/' keeps "/mnt2/x" from counting as below "/mnt".
    if (!path.startsWith(root + u'/'))
        return {};
    const QStringList parts = QStringView(path).mid(root.size() + 1).toString().split(u'/', Qt::SkipEmptyParts);
    QString reached = root + u'/';
    for (qsizetype i = 0; i < parts.size(); ++i) {
        reached += (i > 0 ? QStringLiteral("/") : QString()) + parts.at(i);
        // Components 0 and 1 are the host and the share, which may themselves be links.
        if (i < 2)
            continue;
        // lstat() describes the link itself, where stat() would follow it. A component that cannot
        // be examined is passed over.
        struct stat status = {};
        if (::lstat(QFile::encodeName(reached).constData(), &status) == 0 && S_ISLNK(status.st_mode))
            return reached;
    }
    return {};
}

QString programFolder()
{
    {
        QMutexLocker lock(&overrides().mutex);
        if (!overrides().programFolder.isEmpty())
            return overrides().programFolder;
    }
    // applicationDirPath() needs an application object; without one the current folder stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &folder)
{
    QMutexLocker lock(&overrides().mutex);
    overrides().programFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString exeName()
{
    {
        QMutexLocker lock(&overrides().mutex);
        if (!overrides().exeName.isEmpty())
            return overrides().exeName;
    }
    // argv[0] as typed, so that a link named after another terminal keeps its own name.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty())
        return {};
    // Drops the folder and the last suffix only: "/opt/My.App.exe" gives "My.App".
    return QFileInfo(arguments.first()).completeBaseName();
}

// Kept exactly as given, with no suffix removed; an empty name brings back the one from argv[0].
void setExeName(const QString &name)
{
    QMutexLocker lock(&overrides().mutex);
    overrides().exeName = name;
}

// True for folders too, and for a link whose target is missing.
bool exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(toLocalPath(path));
    return info.exists() || info.isSymLink();
}

} // namespace io
