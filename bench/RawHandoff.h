#pragma once

// The records a raw baseline keeps of the rows it hands from one file to another, as the transfers keep theirs. The
// far file (a central or shared file) commits first and holds, in that commit, what a failure before the tablet's
// commit would need; the tablet (the near side) commits after it. The near commit of a batch also records the batch
// as done in the tablet's vr_received ("<kind>␟<far file>␟<batch>"); after both commits the far records of the batch
// go in a commit of the far file, and then the near record in a commit of the tablet's. settle(), before the rows,
// reads what an earlier run left; a fresh data set has nothing, and anything found is an error of the data set.
// RawSentKeys (an upload) keeps a key per row in the far file's vr_received, "<terminal>␟<batch>␟<kind>␟<identity>";
// RawClaims (a download of rows only this tablet may take) keeps a claim per row in the far file's vr_claimed, with
// the row's values as bytes, written with QDataStream as the routines write them.

#include "BenchDataSet.h"
#include "RawBatch.h"

#include <QByteArray>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <sqlite3.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace bench {

inline constexpr char kKeySeparator = '\x1f';

// The identity the routines give a tablet row they send: the text of its identifiers, then its rowid (its place in
// its table while it waits), joined by the separator.
inline std::string rowIdentity(sqlite3_stmt *read, std::initializer_list<int> identifiers, sqlite3_int64 rowid)
{
    std::string identity;
    for (const int column : identifiers) {
        const unsigned char *text = sqlite3_column_text(read, column);
        identity += text ? reinterpret_cast<const char *>(text) : "";
        identity += kKeySeparator;
    }
    return identity + std::to_string(rowid);
}

// The values of a read's columns (every one, or those given) by name, as the bytes a claim keeps of its row: each
// value with its type, so that the claim can be applied after the row has changed or gone.
inline QByteArray claimedValues(sqlite3_stmt *read, std::initializer_list<int> columns = {})
{
    QStringList names;
    QVariantList values;
    const auto add = [&](int column) {
        names << QString::fromUtf8(sqlite3_column_name(read, column));
        switch (sqlite3_column_type(read, column)) {
        case SQLITE_INTEGER:
            values << QVariant(qlonglong(sqlite3_column_int64(read, column)));
            break;
        case SQLITE_FLOAT:
            values << QVariant(sqlite3_column_double(read, column));
            break;
        case SQLITE_TEXT:
            values << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, column)),
                                                 sqlite3_column_bytes(read, column)));
            break;
        case SQLITE_BLOB:
            values << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(read, column)),
                                          sqlite3_column_bytes(read, column)));
            break;
        default:
            values << QVariant();
        }
    };
    if (columns.size() == 0)
        for (int column = 0; column < sqlite3_column_count(read); ++column)
            add(column);
    else
        for (const int column : columns)
            add(column);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x56524331) << names << values;
    return bytes;
}

// The look-up an upload makes in the far table before it inserts a row (see transfer::FarRows): the far rows under
// the row's key, each telling whether it holds what the row writes. `select` is "SELECT rowid, <all compared alike>
// FROM ... WHERE <key> ...", its parameters bound by the caller's `bind` for each row.
class RawKeyLookup
{
public:
    RawKeyLookup(sqlite3 *far, const char *select)
        : m_far(far), m_statements(far), m_select(m_statements.prepare(select))
    {
    }

    // True when a far row under the key holds the row (the row is then only marked, never inserted again).
    template <typename Bind>
    bool holds(Bind bind)
    {
        bind(m_select);
        bool holds = false;
        int rc = SQLITE_ROW;
        while (!holds && (rc = sqlite3_step(m_select)) == SQLITE_ROW)
            holds = sqlite3_column_int(m_select, 1) != 0;
        sqlite3_reset(m_select);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_far));
        return holds;
    }

private:
    sqlite3 *m_far;
    RawStatements m_statements;
    sqlite3_stmt *m_select;
};

// What the keys and the claims share: the tablet's record of each batch that wrote far records, and the drops after
// both commits.
class RawHandoff : public RawBatchFollower
{
public:
    // far, near: the connections the two files are written on (one and the same when the baseline runs on one), the
    // files under the aliases given; farPath names the far file in the near record; terminal: "1".."9".
    RawHandoff(sqlite3 *far, const std::string &farAlias, const QString &farPath, sqlite3 *near,
               const std::string &nearAlias, std::string terminal, std::string kind)
        : m_far(far), m_near(near), m_terminal(std::move(terminal)), m_kind(std::move(kind)), m_farAlias(farAlias),
          m_nearPrefix(m_kind + kKeySeparator + QFileInfo(farPath).fileName().toStdString() + kKeySeparator),
          m_farStatements(far), m_nearStatements(near)
    {
        const std::string received = receivedTable(near, nearAlias);
        m_doneBatches = m_nearStatements.prepare(
            ("SELECT Anahtar FROM " + received + " WHERE Anahtar >= ? AND Anahtar < ?").c_str());
        m_recordDone = m_nearStatements.prepare(
            ("INSERT OR IGNORE INTO " + received + " (Anahtar) VALUES (?)").c_str());
        m_dropDone = m_nearStatements.prepare(("DELETE FROM " + received + " WHERE Anahtar = ?").c_str());
    }
    RawHandoff(const RawHandoff &) = delete;
    RawHandoff &operator=(const RawHandoff &) = delete;

    // Before the batch that follows this handoff is made: what an earlier run left.
    virtual void settle()
    {
        if (anyUnder(m_near, m_doneBatches, m_nearPrefix))
            throw std::logic_error("the data set holds a batch of an earlier run");
    }

    void begin(const std::string &batch) override
    {
        m_batch = batch;
        m_wrote = false;
    }

    void seal() override
    {
        if (m_wrote)
            keyed(m_near, m_recordDone, m_nearPrefix + m_batch);
    }

    void committed() override
    {
        if (!m_wrote)
            return;
        m_wrote = false;
        exec(m_far, "BEGIN IMMEDIATE");
        dropFar();
        exec(m_far, "COMMIT");
        exec(m_near, "BEGIN IMMEDIATE");
        keyed(m_near, m_dropDone, m_nearPrefix + m_batch);
        exec(m_near, "COMMIT");
    }

protected:
    // The far records of the batch just committed, in the far file's open transaction.
    virtual void dropFar() = 0;

    // The table of keys of a file, made when the file lacks it; its name as the statements name it.
    static std::string receivedTable(sqlite3 *db, const std::string &alias)
    {
        const std::string table = alias + ".vr_received";
        exec(db, ("CREATE TABLE IF NOT EXISTS " + table + " (Anahtar TEXT PRIMARY KEY)").c_str());
        return table;
    }

    // Runs a write with its values bound.
    static void run(sqlite3 *db, sqlite3_stmt *st)
    {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    }

    static void bindText(sqlite3_stmt *st, int parameter, const std::string &text)
    {
        sqlite3_bind_text(st, parameter, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
    }

    // Runs a write with one text bound.
    static void keyed(sqlite3 *db, sqlite3_stmt *st, const std::string &key)
    {
        bindText(st, 1, key);
        run(db, st);
    }

    // Binds the range of keys that start with a prefix (which ends in the separator) to the first two parameters.
    static void bindUnder(sqlite3_stmt *st, const std::string &prefix)
    {
        std::string above = prefix;
        above.back() = kKeySeparator + 1;
        bindText(st, 1, prefix);
        bindText(st, 2, above);
    }

    // Whether a select of keys under a prefix finds any; the routines read them all.
    static bool anyUnder(sqlite3 *db, sqlite3_stmt *select, const std::string &prefix)
    {
        bindUnder(select, prefix);
        bool found = false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW)
            found = true;
        sqlite3_reset(select);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        return found;
    }

    // A far record of this batch was written.
    void wrote() { m_wrote = true; }

    sqlite3 *const m_far;
    sqlite3 *const m_near;
    const std::string m_terminal;
    const std::string m_kind;
    const std::string m_farAlias;
    const std::string m_nearPrefix;
    std::string m_batch;
    RawStatements m_farStatements;
    RawStatements m_nearStatements;

private:
    sqlite3_stmt *m_doneBatches = nullptr;
    sqlite3_stmt *m_recordDone = nullptr;
    sqlite3_stmt *m_dropDone = nullptr;
    bool m_wrote = false;
};

// The keys of an upload: one per row the far file took, in the commit that takes it.
class RawSentKeys : public RawHandoff
{
public:
    RawSentKeys(sqlite3 *far, const std::string &farAlias, const QString &farPath, sqlite3 *near,
                const std::string &nearAlias, std::string terminal, std::string kind)
        : RawHandoff(far, farAlias, farPath, near, nearAlias, std::move(terminal), std::move(kind))
    {
        const std::string received = receivedTable(far, m_farAlias);
        m_keysUnder = m_farStatements.prepare(
            ("SELECT Anahtar FROM " + received + " WHERE Anahtar >= ? AND Anahtar < ?").c_str());
        m_add = m_farStatements.prepare(("INSERT OR IGNORE INTO " + received + " (Anahtar) VALUES (?)").c_str());
        m_drop = m_farStatements.prepare(("DELETE FROM " + received + " WHERE Anahtar >= ? AND Anahtar < ?").c_str());
    }

    // The done batches, then this terminal's keys of batches whose tablet commit never came.
    void settle() override
    {
        RawHandoff::settle();
        if (anyUnder(m_far, m_keysUnder, m_terminal + kKeySeparator))
            throw std::logic_error("the data set holds keys of an earlier run");
    }

    // Inside a row's writes, with the far file's: the far file took the row.
    void took(const std::string &identity)
    {
        keyed(m_far, m_add, prefix() + m_kind + kKeySeparator + identity);
        wrote();
    }

private:
    std::string prefix() const { return m_terminal + kKeySeparator + m_batch + kKeySeparator; }

    void dropFar() override
    {
        bindUnder(m_drop, prefix());
        run(m_far, m_drop);
    }

    sqlite3_stmt *m_keysUnder = nullptr;
    sqlite3_stmt *m_add = nullptr;
    sqlite3_stmt *m_drop = nullptr;
};

// The claims of a download: the far file claims each row (its values kept) in the commit that marks it taken.
class RawClaims : public RawHandoff
{
public:
    RawClaims(sqlite3 *far, const std::string &farAlias, const QString &farPath, sqlite3 *near,
              const std::string &nearAlias, std::string terminal, std::string kind)
        : RawHandoff(far, farAlias, farPath, near, nearAlias, std::move(terminal), std::move(kind))
    {
        const std::string claimed = m_farAlias + ".vr_claimed";
        const std::string table = "CREATE TABLE IF NOT EXISTS " + claimed
                                  + " (Terminal TEXT, Parti TEXT, Tur TEXT, Satir BLOB)";
        const std::string index = "CREATE INDEX IF NOT EXISTS " + m_farAlias
                                  + ".vr_claimed_parti ON vr_claimed (Terminal, Parti)";
        exec(far, table.c_str());
        exec(far, index.c_str());
        m_left = m_farStatements.prepare(
            ("SELECT Parti, Satir FROM " + claimed + " WHERE Terminal = ? AND Tur = ? ORDER BY rowid").c_str());
        m_add = m_farStatements.prepare(
            ("INSERT INTO " + claimed + " (Terminal, Parti, Tur, Satir) VALUES (?, ?, ?, ?)").c_str());
        m_drop = m_farStatements.prepare(
            ("DELETE FROM " + claimed + " WHERE Terminal = ? AND Parti = ? AND Tur = ?").c_str());
        // The tablet's tally of what the share gave it, in the commit that applies each row.
        const std::string tally = nearAlias + ".vr_alinan";
        exec(near, ("CREATE TABLE IF NOT EXISTS " + tally + " (Tur TEXT PRIMARY KEY, Sayi INTEGER)").c_str());
        m_count = m_nearStatements.prepare(
            ("INSERT INTO " + tally + " (Tur, Sayi) VALUES (?, 1) ON CONFLICT (Tur) DO UPDATE SET Sayi = Sayi + 1")
                .c_str());
    }

    // The done batches, then, in a transaction of the tablet's (where the routine applies them), this terminal's
    // claims of this kind whose tablet commit never came.
    void settle() override
    {
        RawHandoff::settle();
        exec(m_near, "BEGIN IMMEDIATE");
        bindText(m_left, 1, m_terminal);
        bindText(m_left, 2, m_kind);
        const bool left = sqlite3_step(m_left) == SQLITE_ROW;
        sqlite3_reset(m_left);
        exec(m_near, "COMMIT");
        if (left)
            throw std::logic_error("the data set holds claims of an earlier run");
    }

    // Inside a row's writes, with the far row's mark: the claim of the row, its values as claimedValues() gives them.
    void take(const QByteArray &values)
    {
        bindClaim(m_add);
        sqlite3_bind_blob(m_add, 4, values.constData(), int(values.size()), SQLITE_TRANSIENT);
        run(m_far, m_add);
        wrote();
        bindText(m_count, 1, m_kind);
        run(m_near, m_count);
    }

private:
    // The terminal, the batch and the kind, the first three parameters of a write of this batch's claims.
    void bindClaim(sqlite3_stmt *st) const
    {
        bindText(st, 1, m_terminal);
        bindText(st, 2, m_batch);
        bindText(st, 3, m_kind);
    }

    void dropFar() override
    {
        bindClaim(m_drop);
        run(m_far, m_drop);
    }

    sqlite3_stmt *m_left = nullptr;
    sqlite3_stmt *m_add = nullptr;
    sqlite3_stmt *m_drop = nullptr;
    sqlite3_stmt *m_count = nullptr;
};

} // namespace bench
