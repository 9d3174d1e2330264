#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

// Points HOME, the XDG folders and the UNC root at a fresh temporary folder for
// the life of the object, and puts the old values back afterwards. Every test
// that touches settings, data folders or locks lives inside one.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    // Folder that stands in for "\\host\share" paths.
    QString uncRoot() const { return m_dir.path() + QStringLiteral("/unc"); }
    // A path below the temporary home.
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

private:
    void set(const char *name, const QString &value);

    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
