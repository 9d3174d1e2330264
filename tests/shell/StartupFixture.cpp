#include "StartupFixture.h"

#include "platform/io/Clock.h"
#include "platform/db/JetFunctions.h"
#include "platform/io/SettingsStore.h"
#include "platform/io/WinPath.h"
#include "shell/Form1.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

struct Sqlite
{
    explicit Sqlite(const QString &file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file.toStdString();
        db::registerJetFunctions(db);
    }
    ~Sqlite() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

} // namespace

StartupFixture::StartupFixture()
{
    QDir().mkpath(programFolder());
    for (const char *name : {"Cari.mdb", "Stok.mdb", "Index.mdb", "Tablet.mdb", "SeriNo.mdb", "Fatura.mdb",
                             "Temp.mdb", "DataStok.mdb", "DataTemp.Mdb"})
        copyTemplate(QString::fromLatin1(name), QDir(programFolder()).filePath(QString::fromLatin1(name)));
    io::setProgramFolder(programFolder());
    io::setExeName(QString::fromLatin1(kExe));
    io::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    shell::program() = shell::ProgramState{};
    m_messages = std::make_unique<ui::ScriptedMessages>(
        [](const QString &failure) { ADD_FAILURE() << failure.toStdString(); });
}

StartupFixture::~StartupFixture()
{
    m_form.reset();
    m_messages.reset();
    shell::program() = shell::ProgramState{};
    io::Clock::reset();
    io::setExeName({});
    io::setProgramFolder({});
}

shell::Form1 &StartupFixture::form()
{
    if (!m_form)
        m_form = std::make_unique<shell::Form1>();
    return *m_form;
}

shell::Form1 &StartupFixture::newForm()
{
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
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VR_BIN_DIR "/") + name, target)) << name.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void StartupFixture::sql(const QString &file, const QString &statement)
{
    Sqlite sqlite(file);
    char *error = nullptr;
    if (sqlite3_exec(sqlite.db, statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << (error ? error : "sqlite error") << " in " << statement.toStdString();
        sqlite3_free(error);
    }
}

QVariant StartupFixture::sqlValue(const QString &file, const QString &query)
{
    Sqlite sqlite(file);
    sqlite3_stmt *statement = nullptr;
    QVariant result;
    if (sqlite3_prepare_v2(sqlite.db, query.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(sqlite.db) << " in " << query.toStdString();
        return result;
    }
    if (sqlite3_step(statement) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return result;
}
