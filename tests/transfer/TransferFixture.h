#pragma once

#include "CentralCompany.h"
#include "support/TempHome.h"
#include "platform/ui/ScriptedMessages.h"
#include "transfer/TransferPaths.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <QVariantList>

#include <gtest/gtest.h>

// A temporary home with company 01 under the default central path "\\127.0.0.1\KontaroData\01", the templates as
// the program folder, and scripted message boxes that fail the test when a box comes unasked.
class TransferFixture : public ::testing::Test
{
public:
    // A tablet and a company laid out under one folder as Linux paths (for copies of a whole home), and such a copy.
    static transfer::TransferPaths pathsUnder(const QString &folder);
    static void copyTree(const QString &from, const QString &to);
    // In a crash test's child: the process dies at the n-th row written from now on.
    static void dieAtWrite(int n);
    // The number of rows `run` writes.
    static int writesOf(const std::function<void()> &run);
    // Runs `run` with the unit that makes the n-th write from now on refused (rolled back alone); true when one was.
    static bool refuseAtWrite(int n, const std::function<void()> &run);

protected:
    TransferFixture();
    ~TransferFixture() override;

    // The central data folder (local path) and company 01 in it, built on first use.
    QString centralFolder() const;
    const CentralCompany &company(bool exchange = false) const;
    // "C:\TabletData\" as a local path, and the tablet's databases seeded from the templates as the sales
    // program's first start leaves them (journal included).
    QString tabletFolder() const;
    void seedTablet() const;
    QString tabletFile(const QString &name) const { return tabletFolder() + name; }

    qint64 tablet(const QString &file, const QString &jetSql, const QVariantList &params = {}) const;
    // Every row of a table, each as "v1|v2|...", sorted: what "no row lost or doubled" compares. Fields named in
    // `leaveOut` are not shown.
    static QStringList rowsOf(const QString &path, const QString &table, const QStringList &leaveOut = {});
    // The first column of the first row of a select (Null when none).
    static QVariant valueOf(const QString &path, const QString &jetSql, const QVariantList &params = {});

    transfer::TransferPaths paths() const { return {}; }

    TempHome home;
    ui::ScriptedMessages messages{[](const QString &why) { ADD_FAILURE() << why.toStdString(); }};

private:
    mutable std::optional<CentralCompany> m_company;
};
