#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace db {
class DataControl;
class TallyAhead;
}

namespace shell {

class Screen;

// The sales program's start-up, run by the main window's load: refuse a second copy, rewrite the desktop
// shortcut, derive the terminal number and caption, read or create the two text files beside the program, choose
// and prepare the data folder (local, network or FTP mode), seed the missing databases from the templates, make
// sure the product group "Dorvika1" exists, and bind every data control to its file and record source.
//
// A failing step throws StartupError naming what failed; nothing is retried. The start-up leaves BusyState at 555
// for the first activation to clear.
class Startup
{
public:
    explicit Startup(Screen &form);
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Runs every step in order. False when another copy of the program runs: then nothing was touched.
    bool run();

    // Binds every data control to the current DataPath as the start-up does (its last folder level made, missing
    // files seeded, the product group list refilled) and opens them. For a switch of the data folder while the
    // program runs. Throws StartupError naming what failed.
    void rebind();

    // The record source of the product list.
    static QString productListQuery();
    // The record source of the group lists (customer and product groups alike).
    static QString groupListQuery();

private:
    bool claimInstance();
    void restoreLayout();
    void writeShortcut();
    void setSearchModeCaption();
    void identifyTerminal();
    void readTextFiles();
    void chooseDataFolder();
    void prepareDataFolder();
    void countJournalAhead();
    void ensureProductGroup();
    void fillProductGroups();
    void bindDataControls();
    void refreshDataControls();
    void finish();

    QString setting(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    void saveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value) const;
    QString beside(const QString &fileName) const;
    // Opens a data control's recordset (through BofEof unless told otherwise); a failure names the control, its
    // file and record source.
    void open(db::DataControl &control, bool throughBofEof = true) const;
    // Runs one step; a failure other than a StartupError becomes one that starts with `what`.
    static void step(const QString &what, const std::function<void()> &body);

    Screen &m_form;
    const QString m_exe;
    // Counts the journal while the other lists open; stopped and joined with the start-up at the latest.
    std::unique_ptr<db::TallyAhead> m_journalCount;
};

} // namespace shell
