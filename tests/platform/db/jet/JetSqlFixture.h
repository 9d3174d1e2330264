#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <memory>

struct sqlite3;

// One connection with the database templates attached under aliases, as the data layer holds a data folder:
// cari, stok, tablet, index (a keyword on purpose: aliases must be quoted), fatura, plasiyer, serino.
// A few rows per table exercise Turkish letters, apostrophes, Null groups, booleans and day boundaries.
class JetSqlFixture
{
public:
    JetSqlFixture();
    ~JetSqlFixture();
    JetSqlFixture(const JetSqlFixture &) = delete;
    JetSqlFixture &operator=(const JetSqlFixture &) = delete;

    sqlite3 *db() const { return db_.get(); }

    // Runs SQL and returns its rows: a column's values (the named column, else the first) joined by ",";
    // numbers without a needless ".0", Null as NULL. Fails the test with SQLite's message on an error.
    QString column(const QString &sql, const QString &name = QString()) const;
    void exec(const QString &sql) const;

private:
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db_;
};
