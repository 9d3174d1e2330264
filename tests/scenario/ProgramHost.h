#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class ScenarioOutput;

// Runs one of the two programs in this process as its main() would: the sales program ("VelmarisRerizu<N>",
// terminal N) loads, shows its window and runs the first activation; the transfer program ("Tesvira") shows its
// window. A quit closes the window as the user would (its unload runs) and lets the window go, so that a new start
// in the same home begins as a new process would, with the shared program state fresh.
class ProgramHost
{
public:
    explicit ProgramHost(ScenarioOutput &output);
    ~ProgramHost();
    ProgramHost(const ProgramHost &) = delete;
    ProgramHost &operator=(const ProgramHost &) = delete;

    // Throws ScenarioError for a name that is neither program, or while the program runs.
    void choose(const QString &name);
    const QString &name() const { return m_name; }
    bool isSales() const { return m_name != QLatin1String("Tesvira"); }

    bool running() const { return m_window != nullptr; }
    QWidget *mainWindow() const { return m_window.get(); }
    void start();
    void quit();
    // After each step: a window that closed by itself ends the program ("program: ended" is printed).
    void noticeEnd();

    // The data folder in Windows form, as the program last named it ("C:\TabletData\" before any start).
    QString dataPath() const;
    // The data folder a `seed` made, for the queries before the first start.
    void useDataPath(const QString &dataPath) { m_dataPath = dataPath; }
    // Where the first start puts the data folder, from the stored settings (network or local).
    QString firstStartDataPath() const;

private:
    void ended();
    void rememberDataPath();

    ScenarioOutput &m_output;
    QString m_name = QStringLiteral("VelmarisRerizu1");
    std::unique_ptr<QWidget> m_window;
    QString m_dataPath;
};
