/*
 * Prepares the process-wide state a window depends on: program folder, executable name, clock and
 * program state. All of it is set in the constructor, while the window is built only at the first
 * form() call, so a test can change settings or files before that. The destructor puts the globals
 * back, leaving nothing for the next test.
 */
#include "StartupFixture.h"

#include "platform/io/Clock.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "shell/ProgramState.h"
#include "support/DataFiles.h"
#include "window/Form1.h"

#include <QDir>
#include <QFile>

StartupFixture::StartupFixture()
{
    QDir().mkpath(programFolder());
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb", "Temp.mdb",
                             "DataStok.mdb", "DataTemp.Mdb"})
        copyTemplate(QString::fromLatin1(name), QDir(programFolder()).filePath(QString::fromLatin1(name)));
    io::setProgramFolder(programFolder());
    io::setExeName(QString::fromLatin1(kExe));
    io::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    shell::program() = shell::ProgramState{};
    // An unexpected event in the script fails the test through ADD_FAILURE without stopping it.
    m_messages = std::make_unique<ui::ScriptedMessages>(
        [](const QString &failure) { ADD_FAILURE() << failure.toStdString(); });
}

StartupFixture::~StartupFixture()
{
    // The window goes first, while the messages and globals it was built with are still in place.
    m_form.reset();
    m_messages.reset();
    shell::program() = shell::ProgramState{};
    io::Clock::reset();
    io::setExeName({});
    io::setProgramFolder({});
}

window::Form1 &StartupFixture::form()
{
    if (!m_form)
        m_form = std::make_unique<window::Form1>();
    return *m_form;
}

window::Form1 &StartupFixture::newForm()
{
    // The old window is gone before the new one is built; references from earlier form() calls
    // become invalid.
    m_form.reset();
    return form();
}

void StartupFixture::closeForm()
{
    m_form.reset();
}

void StartupFixture::saveSetting(const QString &section, const QString &key, const QString &value) const
{
    io::SaveSetting(QString::fromLatin1(kExe), section, key, value);
}

QString StartupFixture::setting(const QString &application, const QString &section, const QString &key) const
{
    return io::GetSetting(application, section, key);
}

void StartupFixture::copyTemplate(const QString &name, const QString &target) const
{
    copyTemplateFile(name, target);
}

void StartupFixture::sql(const QString &file, const QString &statement)
{
    runSql(file, statement);
}

QVariant StartupFixture::sqlValue(const QString &file, const QString &query)
{
    return sqlText(file, query);
}
