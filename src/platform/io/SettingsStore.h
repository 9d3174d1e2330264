#pragma once

#include "platform/io/IniDocument.h"
#include "platform/io/SettingsError.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace io {

// The per-user settings store both programs share: text values addressed by application, section and key.
//
// Each application name has one INI file in the store's folder ($XDG_CONFIG_HOME/VelmarisSettings, by default
// ~/.config/VelmarisSettings); its file name is made safe (see safeFileName), so any application name stays inside
// the folder. Application, section and key names are matched without regard to case; values keep their case.
//
// The two programs write the same files, so nothing is trusted from memory: every read checks the file's identity,
// size and modification time and parses it again when any of them changed, and every write re-reads the file
// under a lock file, changes the one value and replaces the whole file atomically. A file that cannot be read or
// written throws SettingsError; a missing file or key reads as the default.
//
// Program code uses the free functions below (named as the forms runtime named them); tests may build their own
// store on a folder.
class SettingsStore
{
public:
    // An empty folder follows the environment at every call, so a test that moves HOME is followed at once.
    explicit SettingsStore(const QString &folder = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString defaultFolder();
    QString folder() const;
    // The file that holds (or will hold) the application's settings.
    QString fileFor(const QString &application) const;

    QString value(const QString &application, const QString &section, const QString &key,
                  const QString &defaultValue = {}) const;
    void setValue(const QString &application, const QString &section, const QString &key, const QString &value);
    void removeSection(const QString &application, const QString &section);
    void removeKey(const QString &application, const QString &section, const QString &key);
    // Every key of the section with its value, in the order they were first written.
    QList<std::pair<QString, QString>> values(const QString &application, const QString &section) const;

    // The store the free functions use; it follows the environment.
    static SettingsStore &shared();

private:
    struct Cached;

    const IniDocument &load(const QString &file) const;
    template <typename Change>
    void modify(const QString &application, Change change);

    QString m_folder;
    mutable QMutex m_mutex;
    mutable std::map<QString, std::unique_ptr<Cached>> m_cache;
};

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue = {});
void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &value);
void DeleteSetting(const QString &application, const QString &section);
void DeleteSetting(const QString &application, const QString &section, const QString &key);
QList<std::pair<QString, QString>> GetAllSettings(const QString &application, const QString &section);

} // namespace io
