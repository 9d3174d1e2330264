#pragma once

#include <QString>
#include <QTemporaryDir>

// The fresh temporary home a scenario runs in: HOME and the XDG folders point into it, the UNC root is a folder of
// it, and the program folder is a private copy of the built program folder (templates and all), so that files the
// programs write beside themselves stay out of the build. Made before the application object, as Qt reads some of
// these folders once.
//
// The home is removed afterwards unless VELMARIS_SCENARIO_KEEP=1; then its path goes to standard error.
class ScenarioHome
{
public:
    explicit ScenarioHome(const QString &builtProgramFolder);
    ~ScenarioHome();
    ScenarioHome(const ScenarioHome &) = delete;
    ScenarioHome &operator=(const ScenarioHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString programFolder() const { return m_dir.filePath(QStringLiteral("prog")); }
    QString uncRoot() const;
    void setUncRoot(const QString &scriptPath);

    // A path of a script: "~prog/NAME" in the program folder, "C:\..." and "\\host\..." as the programs translate
    // them, an absolute path as it is, anything else relative to the home.
    QString resolve(const QString &scriptPath) const;

private:
    void copyProgramFolder(const QString &from) const;

    QTemporaryDir m_dir;
};
