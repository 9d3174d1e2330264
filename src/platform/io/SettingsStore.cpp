#include "platform/io/SettingsStore.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFileLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

namespace io {

namespace {

constexpr auto folderName = "VelmarisSettings";
constexpr int lockWaitMs = 10000;
// Far above what the programs keep in one application's file (a few hundred short values).
constexpr qint64 kMostSettingsBytes = 4 * 1024 * 1024;

// What tells two versions of a file apart. Every save renames a new file into place, so the inode alone changes on
// every write by either program; size and nanosecond time guard against an editor writing in place.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &file)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

QString requireName(const QString &application)
{
    if (application.isEmpty())
        throw SettingsError(QStringLiteral("A setting needs an application name"));
    return application;
}

} // namespace

struct SettingsStore::Cached
{
    FileStamp stamp;
    IniDocument document;
};

SettingsStore::SettingsStore(const QString &folder) : m_folder(folder.isEmpty() ? QString() : QDir::cleanPath(folder))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config) + u'/' + QLatin1String(folderName);
}

QString SettingsStore::folder() const
{
    return m_folder.isEmpty() ? defaultFolder() : m_folder;
}

QString SettingsStore::fileFor(const QString &application) const
{
    const QString dir = folder();
    const QString name = safeFileName(requireName(application)) + QStringLiteral(".ini");
    const QString exact = dir + u'/' + name;
    // Whatever stands under the exact name is the file (a link or a FIFO there is refused when read).
    if (const QFileInfo info(exact); info.exists() || info.isSymLink())
        return exact;
    // "velmaris tablet" and "Velmaris Tablet" are one application.
    const QString folded = name.toCaseFolded();
    for (const QString &entry : QDir(dir).entryList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden)) {
        if (entry.toCaseFolded() == folded)
            return dir + u'/' + entry;
    }
    return exact;
}

const IniDocument &SettingsStore::load(const QString &file) const
{
    static const IniDocument empty;
    const auto stamp = stampOf(file);
    if (!stamp) {
        m_cache.erase(file);
        return empty;
    }
    auto &cached = m_cache[file];
    if (cached && cached->stamp == *stamp)
        return cached->document;

    // A regular file only, up to a bound: a FIFO, a link or a folder under its name is not read, and says so.
    QString problem;
    std::optional<QByteArray> bytes;
    try {
        bytes = readWhole(file, problem, kMostSettingsBytes);
    } catch (const FileTooLarge &error) {
        problem = QString::fromStdString(error.what());
    }
    if (!bytes) {
        m_cache.erase(file);
        throw SettingsError(QStringLiteral("Cannot read the settings file %1: %2").arg(file, problem));
    }
    // Stamp taken before the read: if the file changed meanwhile, the next read sees a new stamp and reads again.
    cached = std::make_unique<Cached>(Cached{*stamp, IniDocument::parse(*bytes)});
    return cached->document;
}

QString SettingsStore::value(const QString &application, const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    return load(fileFor(application)).value(section, key).value_or(defaultValue);
}

QList<std::pair<QString, QString>> SettingsStore::values(const QString &application, const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    return load(fileFor(application)).values(section);
}

template <typename Change>
void SettingsStore::modify(const QString &application, Change change)
{
    QMutexLocker lock(&m_mutex);
    const QString dir = folder();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            throw SettingsError(QStringLiteral("Cannot create the settings folder %1").arg(dir));
        // Hashed passwords and the sealed FTP password live here.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString file = fileFor(application);

    // A change that leaves the file as it reads (the same value saved again, as every start saves some) takes
    // neither the lock nor a synced rewrite. The file is always whole (it is renamed into place), and a change
    // another program makes meanwhile wins as it would over a write made just before it.
    if (stampOf(file)) {
        IniDocument unchanged = load(file);
        const QByteArray before = unchanged.serialize();
        change(unchanged);
        if (unchanged.serialize() == before)
            return;
    }

    QLockFile fileLock(file + QStringLiteral(".lock"));
    if (!fileLock.tryLock(lockWaitMs))
        throw SettingsError(QStringLiteral("Cannot lock the settings file %1").arg(file));

    IniDocument document = load(file);
    change(document);

    try {
        AtomicFile::save(file, document.serialize(), 0600);
    } catch (const FileWriteError &error) {
        throw SettingsError(
            QStringLiteral("Cannot write the settings file %1").arg(QString::fromStdString(error.what())));
    }

    if (const auto stamp = stampOf(file))
        m_cache[file] = std::make_unique<Cached>(Cached{*stamp, std::move(document)});
    else
        m_cache.erase(file);
}

void SettingsStore::setValue(const QString &application, const QString &section, const QString &key,
                             const QString &value)
{
    modify(application, [&](IniDocument &d) { d.setValue(section, key, value); });
}

void SettingsStore::removeSection(const QString &application, const QString &section)
{
    modify(application, [&](IniDocument &d) { d.removeSection(section); });
}

void SettingsStore::removeKey(const QString &application, const QString &section, const QString &key)
{
    modify(application, [&](IniDocument &d) { d.removeKey(section, key); });
}

SettingsStore &SettingsStore::shared()
{
    static SettingsStore store;
    return store;
}

QString GetSetting(const QString &application, const QString &section, const QString &key, const QString &defaultValue)
{
    return SettingsStore::shared().value(application, section, key, defaultValue);
}

void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &value)
{
    SettingsStore::shared().setValue(application, section, key, value);
}

void DeleteSetting(const QString &application, const QString &section)
{
    SettingsStore::shared().removeSection(application, section);
}

void DeleteSetting(const QString &application, const QString &section, const QString &key)
{
    SettingsStore::shared().removeKey(application, section, key);
}

QList<std::pair<QString, QString>> GetAllSettings(const QString &application, const QString &section)
{
    return SettingsStore::shared().values(application, section);
}

} // namespace io
