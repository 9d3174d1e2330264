/*
 * Builds the temporary folder tree of a run and points the process at it through environment
 * variables and io::setProgramFolder(). The folders are made first, because the program folder has
 * to exist before files are copied into it. Paths written in a script go through resolve(), which
 * turns each accepted form into a local path. The UNC root is held only in the environment, where
 * setUncRoot() writes it and uncRoot() reads it back.
 */
#include "ScenarioHome.h"

#include "platform/io/WinPath.h"
#include "platform/print/Printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void setEnv(const char *name, const QString &value)
{
    qputenv(name, value.toUtf8());
}

} // namespace

ScenarioHome::ScenarioHome(const QString &builtProgramFolder)
{
    const QDir home(m_dir.path());
    for (const char *folder : {"config", "data", "cache", "runtime", "unc", "prog"})
        home.mkpath(QString::fromLatin1(folder));
    // The runtime folder must be private, as a session's own is.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", path());
    setEnv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")));
    setEnv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")));
    setEnv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")));
    setEnv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")));
    setEnv("VELMARIS_UNC_ROOT", home.filePath(QStringLiteral("unc")));
    copyProgramFolder(builtProgramFolder);
    io::setProgramFolder(programFolder());
    // Scripts print on the PDF printers they set up, never on the machine's own printers.
    print::Printers::setSystemPrintersEnabled(false);
    if (qEnvironmentVariable("VELMARIS_SCENARIO_KEEP") == QLatin1String("1"))
        m_dir.setAutoRemove(false);
}

ScenarioHome::~ScenarioHome()
{
    io::setProgramFolder({});
    // autoRemove() carries the constructor's choice; the folder itself is removed when m_dir is
    // destroyed, after this body.
    if (!m_dir.autoRemove())
        std::fprintf(stderr, "home kept: %s\n", qPrintable(path()));
}

// Templates and text files are copied; the executables are linked, as nothing writes into them.
void ScenarioHome::copyProgramFolder(const QString &from) const
{
    const QDir source(from);
    // QDir::Files takes only the files directly in the folder; subfolders are not copied.
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files)) {
        const QString target = QDir(programFolder()).filePath(entry.fileName());
        // QFile::copy carries the source's permissions over, so a copy is made writable afterwards
        // in case its template was read-only.
        if (entry.isExecutable())
            QFile::link(entry.absoluteFilePath(), target);
        else if (QFile::copy(entry.absoluteFilePath(), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

QString ScenarioHome::uncRoot() const
{
    return qEnvironmentVariable("VELMARIS_UNC_ROOT");
}

void ScenarioHome::setUncRoot(const QString &scriptPath)
{
    const QString folder = resolve(scriptPath);
    QDir().mkpath(folder);
    setEnv("VELMARIS_UNC_ROOT", folder);
}

QString ScenarioHome::resolve(const QString &scriptPath) const
{
    static const QString prog = QStringLiteral("~prog");
    if (scriptPath == prog)
        return programFolder();
    // The slash is part of the test, so "~program/x" is not taken for the program folder. For
    // "~prog/a.txt", mid(5) leaves "/a.txt", which is appended to the folder.
    if (scriptPath.startsWith(prog + u'/'))
        return QDir::cleanPath(programFolder() + scriptPath.mid(prog.size()));
    // Tested before isAbsolute(), which on Unix does not see "C:\x" as absolute and would let it
    // fall through to the home.
    const bool windowsPath = scriptPath.startsWith(QStringLiteral("\\\\"))
                             || (scriptPath.size() >= 2 && scriptPath.at(1) == u':' && scriptPath.at(0).isLetter());
    if (windowsPath)
        return io::toLocalPath(scriptPath);
    if (QFileInfo(scriptPath).isAbsolute())
        return QDir::cleanPath(scriptPath);
    // Backslashes count as separators here too: "out\a.txt" becomes out/a.txt under the home.
    return QDir::cleanPath(path() + u'/' + QString(scriptPath).replace(u'\\', u'/'));
}
