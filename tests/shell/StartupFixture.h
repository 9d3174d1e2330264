#pragma once

#include "platform/ui/ScriptedMessages.h"
#include "support/TempHome.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace window {
class Form1;
}

// A temporary home with a program folder holding the database templates, the program running as terminal 3
// ("VelmarisRerizu3") on a fixed day, and message boxes answered by a script. Tests build the window with form().
class StartupFixture : public ::testing::Test
{
public:
    static constexpr const char *kExe = "VelmarisRerizu3";

    StartupFixture();
    ~StartupFixture() override;

    QString programFolder() const { return m_home.file(QStringLiteral("prog")); }
    QString dataFolder() const { return m_home.file(QStringLiteral("TabletData")); }
    QString uncRoot() const { return m_home.uncRoot(); }
    TempHome &home() { return m_home; }
    ui::ScriptedMessages &messages() { return *m_messages; }

    window::Form1 &form();
    // A fresh window in place of the current one (a second start of the program in the same home).
    window::Form1 &newForm();
    void closeForm();

    void saveSetting(const QString &section, const QString &key, const QString &value) const;
    QString setting(const QString &application, const QString &section, const QString &key) const;

    // Copies a template into a folder under a name of its own.
    void copyTemplate(const QString &name, const QString &target) const;
    // Runs SQL directly on a database file (outside the layer under test).
    static void sql(const QString &file, const QString &statement);
    static QVariant sqlValue(const QString &file, const QString &query);

private:
    TempHome m_home;
    std::unique_ptr<ui::ScriptedMessages> m_messages;
    std::unique_ptr<window::Form1> m_form;
};
