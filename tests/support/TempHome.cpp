/*
 * Creates the folders of a temporary home and points the environment at them through set(), which
 * notes what each variable held before. The destructor puts those values back before the temporary
 * folder itself is removed.
 */
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

TempHome::TempHome()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("runtime"));
    // The runtime folder must be private, as the session's own is.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(m_dir.path()).mkpath(QStringLiteral("unc"));
    set("HOME", m_dir.path());
    set("XDG_CONFIG_HOME", m_dir.path() + QStringLiteral("/config"));
    set("XDG_RUNTIME_DIR", m_dir.path() + QStringLiteral("/runtime"));
    set("XDG_DATA_HOME", m_dir.path() + QStringLiteral("/data"));
    set("VELMARIS_UNC_ROOT", uncRoot());
}

TempHome::~TempHome()
{
    for (const auto &[name, value] : m_saved) {
        // A variable that was unset before is unset again, which programs can tell from an empty
        // one.
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void TempHome::set(const char *name, const QString &value)
{
    // Saved on the first change alone, so setting a name twice still restores the original value.
    if (!m_saved.count(name)) {
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    qputenv(name, value.toUtf8());
}
