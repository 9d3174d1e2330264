#pragma once

#include "platform/db/base/DatabaseError.h"
#include "platform/db/base/FieldValue.h"
#include "platform/db/engine/TableTally.h"
#include "platform/db/jet/JetTranslator.h"
#include "platform/db/recordsets/EditBuffer.h"
#include "platform/db/recordsets/Field.h"
#include "platform/db/recordsets/FieldNames.h"
#include "platform/db/recordsets/KeysetLayout.h"
#include "platform/db/recordsets/RowStatements.h"
#include "platform/db/recordsets/RowWindow.h"
#include "platform/db/recordsets/SelectTranslation.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Connection;
class Statement;
class KeysetFinder;

// The rows of a table or select, with a current row, as the forms code walks them.
//
// A select of one table (no grouping, joining or DISTINCT) is a keyset: opening it fixes the list of rowids in
// query order and reads values on demand through a small cache of row windows, so a table of a million rows opens
// without reading its rows. Such a recordset is updatable. Rows edited so that they no longer match the select stay
// until Requery; rows added with AddNew + Update go at the end; Delete leaves the current row deleted until the next
// move. Other selects are read into a read-only snapshot.
//
// A failed find keeps the position, but the row it left current is not the one the caller looked for: Edit and
// Delete refuse it (NoCurrentRecord) until the next move or successful find, so that code which goes on after a
// failed look-up cannot write to whatever row happened to be current.
//
// A row appended inside a Transaction that is then rolled back is withdrawn: it reads as deleted at once, and the
// next move, find or edit takes it out of the recordset. Its rowid may be handed to the next insert, so the
// recordset never reads or writes through it again. A row deleted inside a rolled-back transaction is current and
// readable again when no move came in between; after a move it comes back only on Requery.
//
// A row deleted elsewhere reads as deleted even when a later insert is given its rowid: the newcomer never
// shows up in the place of the row this recordset listed. Through this connection the connection's write hook
// tells; for other programs' commits the file's cut log does (Connection::lowestCutSince): a rowid can be given
// out again only after every row at or above it was deleted, so a listed row above the lowest cut since the
// recordset opened is gone, whatever now sits under its rowid.
//
// Edit reads the row from the file as it is now, and Update writes only when the row still holds the values Edit
// read: a row another program changed in between is an error (WriteConflict), never silently overwritten. Inside
// a transaction every read is current (see Connection::changeStamp), so read-modify-write in one transaction
// never loses another program's update.
//
// Values are QVariants of the column's declared type (BOOLEAN bool, DATETIME QDateTime, REAL double, INTEGER
// qlonglong, TEXT QString, Null an invalid QVariant). Rows changed through the same connection are seen on the next
// read; rows another program committed, once the connection's check interval is over (Connection::changeStamp).
// Misuse (no current record, a deleted row, an edit of a snapshot) throws DatabaseError.
//
// Where each job is: Recordset.cpp opens, requeries and closes; RecordsetKeyset.cpp lists a keyset's rows (whole, or
// a stretch at a time); RecordsetValues.cpp reads and assigns fields through the row windows (RowWindow) and tells a
// listed row that is gone; RecordsetNavigation.cpp holds the position, bookmarks and moves; RecordsetFinds.cpp the
// finds (KeysetFinder for a keyset); RecordsetEdits.cpp Edit, AddNew, Update and Delete over the edit buffer
// (EditBuffer, RowStatements); RecordsetInline.h what every move and read asks on every row.
class Recordset
{
public:
    using BookmarkId = qint64;
    using EditState = db::EditState;
    // What a listener (the data control) hears; positions are keyset positions, the deleted row included.
    enum class Change { Moved, AboutToAppend, Appended, AboutToRemove, Removed, RowChanged, Reset };
    using Listener = std::function<void(Change change, int position)>;
    static constexpr int kWindowRows = RowWindow::kWindowRows;
    // The rows a long keyset lists when it opens; the rest are counted.
    static constexpr int kFirstListed = 512;

    Recordset(std::shared_ptr<Connection> connection, QString alias, QString file, QString source,
              JetTranslator translator, QVariantList parameters = {});
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Fields, in the column order of the table (Select *) or of the select list.
    int FieldCount() const;
    QString FieldName(int index) const;
    FieldType fieldType(int index) const;
    int fieldIndex(const QString &name) const; // -1 when there is none; names match without regard to case
    Field Fields(int index);
    Field Fields(const QString &name);
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    void setValue(int index, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);

    // Position. Bof/Eof are spelled so because EOF is a macro of the C library.
    bool Bof() const;
    bool Eof() const;
    // The whole count from the start: the keyset is complete once open, so the move to the last row that used to
    // complete a dynaset's count changes nothing (and a count taken before it is never short).
    int RecordCount() const;
    int AbsolutePosition() const; // from 0; -1 without a current row
    void SetAbsolutePosition(int position);
    BookmarkId Bookmark() const;
    void SetBookmark(BookmarkId bookmark);
    BookmarkId LastModified() const; // the row last written by Update
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);

    // Finds move to the matching row; when none matches, NoMatch() turns true and the position stays.
    // They return !NoMatch().
    bool FindFirst(const QString &criteria);
    bool FindLast(const QString &criteria);
    bool FindNext(const QString &criteria);
    bool FindPrevious(const QString &criteria);
    bool NoMatch() const { return m_noMatch; }

    void Edit();
    // Edit, where the current row still meets `condition` (SQL on the recordset's table, its parameters bound in
    // order): the row is read and checked in one statement, from the file. False, with no edit begun, where it no
    // longer does (or is gone).
    bool EditWhere(const QString &condition, const QVariantList &parameters);
    void AddNew();
    // Update of an edited row and Delete throw RecordDeleted when the row was deleted meanwhile (by an action
    // query or another recordset): the write never goes nowhere without a word.
    void Update();
    void CancelUpdate();
    void Delete();
    EditState EditMode() const { return m_edit.state(); }
    bool Updatable() const { return m_keyset; }

    void Requery();
    // Requery with new values for the select's placeholders: one select reused for a find per row of a loop.
    void Requery(const QVariantList &parameters);
    void Close();
    bool isOpen() const { return m_open; }
    // Whether this recordset lists what `before` lists now, row for row and field for field: the same select with
    // the same values over the same file, both keysets listed whole, and nothing written to the file between the
    // two listings, by this program or another (each is listed in one read transaction, at the connection's change
    // stamp of the file, which a commit of another program moves from the first look inside a transaction on).
    bool listsAsBefore(const Recordset &before) const;

    const QString &source() const { return m_translation.source(); }
    // The table whose rows a keyset lists (their rowids are that table's); "" for a snapshot.
    const QString &tableName() const { return m_tableName; }
    const QString &file() const { return m_file; }
    // The stored table the rows come from ("" for a select over several).
    const QString &table() const { return m_tableName; }

    // For a grid: the number of positions (the deleted current row included), the current position, and values
    // read at any position without moving (a deleted or vanished row reads as Null).
    int positionCount() const { return m_partialCount >= 0 ? m_partialCount : int(m_rowids.size()); }
    int currentPosition() const { return m_pos; }
    QVariant valueAt(int position, int index) const;
    QVariant valueAt(int position, const QString &name) const { return valueAt(position, fieldIndex(name)); }
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    using Column = KeysetColumn;
    const TranslatedSelect &select() const { return m_translation.select(); }
    enum class Direction { First, Last, Next, Previous };

    // Recordset.cpp: the open, Requery and Close.
    void open(bool firstWindow = true); // firstWindow: read the first rows at once
    void loadSnapshot(Statement &select);
    [[noreturn]] void fail(DatabaseError::Code code, const QString &message) const;
    void notify(Change change, int position) const
    {
        if (m_listener)
            m_listener(change, position);
    }

    // RecordsetInline.h: what every move and read asks, on every row.
    inline void checkOpen() const;
    inline bool currentDeleted() const; // m_pendingDeleted, unless the deletion was rolled back
    // Lists the rest of a keyset opened in part when position lies beyond it; reading: the caller reads its values.
    inline qint64 rowidAt(int position, bool reading = false) const;
    bool hasCurrent() const { return m_pos >= 0 && m_pos < positionCount(); }
    bool atEnd() const { return positionCount() == 0 || m_pos >= positionCount(); } // Eof, the recordset open

    // RecordsetKeyset.cpp: the list of a keyset's rows, read whole or a stretch at a time.
    void loadKeyset(bool sameFields = false); // sameFields: the fields and their statements are kept
    bool sameWalk(const QString &keys, const QString &withValues) const; // the two selects walk the rows alike
    void offerOwnTally(const std::optional<TableTally> &tally) const;    // for the next list of the table
    void completeKeyset() const;
    // A whole table in rowid order: the next stretch, to position at least, with the values the windows hold.
    void listMore(int position, bool withValues) const;
    void positionsChanged();   // a row left the keyset or was appended
    void removeListed(int at); // a row other than the current one leaves the keyset

    // RecordsetValues.cpp: fields and values, through the row windows, and whether a listed row is still there.
    void checkIndex(int index) const;
    QVariant fieldValue(int position, int index) const; // as the program reads it
    RowCache::Place cachedRow(int position) const;      // its window read, after the checks that it is still there
    inline bool withdrawn(qint64 rowid) const;          // RecordsetInline.h
    inline bool takenAgain(qint64 rowid) const;         // RecordsetInline.h
    bool appendedAndWithdrawn(qint64 rowid) const;
    inline void readCuts() const; // catches up with the file's cut log after another program's commit
    void readNewCuts() const;

    // RecordsetNavigation.cpp: the position, bookmarks and moves.
    void moveTo(int target);
    // Asked at every move: most rows were neither deleted nor appended in a transaction that may roll back.
    void dropWithdrawn()
    {
        if (m_pendingDeleted || !m_appendedIn.isEmpty())
            settleWithdrawn();
    }
    void settleWithdrawn();

    // RecordsetFinds.cpp: the finds.
    bool find(const QString &criteria, Direction direction);
    int firstSnapshotMatch(const TranslatedCriterion &criterion, int start, int step) const;

    // RecordsetEdits.cpp: Edit, AddNew, Update, CancelUpdate and Delete.
    void checkUpdatable() const;
    void requireWritableCurrent();
    std::optional<QVector<QVariant>> fetchRow(qint64 rowid) const;    // from the file, past the cache
    std::optional<QVector<QVariant>> fetchRow(Statement &read) const; // the row `read` finds, if any
    // The row as the cache holds it, where that is the row as the file holds it now: read under the write lock this
    // transaction still holds, with nothing written through the connection since (stamp: its change stamp now).
    std::optional<QVector<QVariant>> rowReadUnderThisLock(qint64 rowid, qint64 stamp) const;
    void noteWindowsRead() const; // after every read of windows into the cache
    void dropEdit() { m_edit.drop(); }

    std::shared_ptr<Connection> m_connection;
    QString m_alias;
    QString m_file;
    SelectTranslation m_translation;
    QVariantList m_parameters;  // bound to the select's placeholders in order
    QVariantList m_bound;       // those, then the values of the literals taken out of the select
    quint64 m_watchedUnder = 0; // Connection::writeLockedWork() when the table was last watched
    quint64 m_attachmentId = 0;
    mutable qint64 m_attachmentSeenAt = -1; // the connection's generation when the file was last seen attached
    bool m_open = false;
    bool m_keyset = false;
    QString m_schemaName;
    QString m_tableName;
    std::vector<Column> m_columns;
    std::shared_ptr<const KeysetLayout> m_layout; // the fields and statements of a stored table, when they are its
    FieldNames m_names;
    RowStatements m_statements;

    // Keyset rowids, or snapshot row numbers. A large keyset whose order an index gives is opened with its first
    // rows listed and the rest counted (m_partialCount >= 0); the rest is listed when a position beyond is read,
    // or a find, bookmark or write needs the whole list.
    mutable std::vector<qint64> m_rowids;
    mutable int m_partialCount = -1;
    // Where a row counted at the open was gone when the rest was listed: no row has it, so it reads as deleted.
    static constexpr qint64 kGoneRowid = std::numeric_limits<qint64>::min();
    QString m_keysetSql;
    QString m_keysetFrom; // the translated select m_keysetSql was made from
    QString m_valuesSql;  // the keys' select with the window's fields, made from these two:
    QString m_valuesKeys;
    QString m_valuesColumns;
    qint64 m_keysetCap = 0;      // the highest rowid when a keyset was opened in part
    bool m_inRowidOrder = false; // the whole table in rowid order, listed on from its last rowid
    static constexpr int kListedAtOnce = 4096;
    std::vector<QVector<QVariant>> m_snapshot; // stored values of a snapshot
    int m_pos = -1;                            // -1 BOF, positionCount() EOF
    bool m_pendingDeleted = false;             // the current row was deleted; it goes at the next move
    quint64 m_deleteWork = 0;                  // the transaction work that deleted it (0: for good)
    bool m_noMatch = false;
    bool m_lookupFailed = false; // the last find matched nothing and no move came since
    BookmarkId m_lastModified = -1;
    quint64 m_lastModifiedWork = 0;
    QHash<qint64, quint64> m_appendedIn; // rowid -> transaction work, for rows appended inside a transaction
    qsizetype m_rollbacksSeen = 0;
    QByteArray m_watchKey;                 // the table as the connection watches it
    quint64 m_openMoment = 0;              // the connection's write moment when the keyset was read
    qint64 m_listedStamp = -1;             // the connection's change stamp of the file the keyset was listed at
    QHash<qint64, quint64> m_appendMoment; // rows appended under a rowid that had been given out before

    EditBuffer m_edit;

    mutable RowWindow m_window;
    // The file's cut log as last read: rows listed above m_cutLevel were deleted by someone since the open.
    mutable qint64 m_cutSeq = 0;
    mutable qint64 m_cutLevel = std::numeric_limits<qint64>::max();
    mutable quint64 m_cutsForeignSeen = 0;
    mutable quint64 m_cutsForeignToAnySeen = 0; // Connection::foreignCommitsToAny() then
    QSet<qint64> m_appendedRows;                // appended through this recordset: not among the rows a cut took
    mutable qint64 m_cacheStamp = -1;
    // The write lock (Connection::writeLockedWork) every window the cache holds was read under, 0 when not one for
    // all, as of the cache's epoch m_windowsEpoch.
    mutable quint64 m_windowsUnder = 0;
    mutable quint64 m_windowsEpoch = 0;
    // The row that last passed cachedRow's checks, the state of the connection then, and where the cache holds it.
    struct CheckedRow
    {
        int position = -1;
        qint64 rowid = 0;
        qint64 stamp = -1;
        qsizetype rollbacks = -1;
        quint64 epoch = 0;
        RowCache::Place place{};
    };
    mutable CheckedRow m_checkedRow;

    std::unique_ptr<KeysetFinder> m_finder;
    QString m_findScope; // the table finds name, when the fields are its columns under their own names

    Listener m_listener;
};

} // namespace db
