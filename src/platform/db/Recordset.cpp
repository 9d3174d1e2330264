#include "Recordset.h"

#include "Connection.h"
#include "KeysetFinder.h"
#include "KeysetLikeParts.h"
#include "SqlIdentifier.h"
#include "Statement.h"
#include "platform/vb/Conversion.h"

#include <QMap>

#include <algorithm>

#include <sqlite3.h>

namespace db {

namespace {

bool isTrue(const QVariant &stored)
{
    return isNullValue(stored) ? false : stored.toDouble() != 0.0;
}

// Outside a transaction, the statements of an open share one read transaction, so the files are locked and
// checked once rather than at every statement; inside one they simply belong to it.
class ReadScope {
public:
    explicit ReadScope(Connection &connection) : connection_(connection), own_(!connection.inTransaction())
    {
        if (own_)
            connection_.prepare(QStringLiteral("BEGIN")).run();
    }
    ~ReadScope()
    {
        // Ending a transaction that only read releases the locks; it cannot lose anything. The statement stays
        // prepared for the next open.
        if (own_ && connection_.inTransaction()) {
            try {
                connection_.prepare(QStringLiteral("COMMIT")).run();
            } catch (const DatabaseError &) {
                sqlite3_exec(connection_.handle(), "COMMIT", nullptr, nullptr, nullptr);
            }
        }
    }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    Connection &connection_;
    const bool own_;
};

} // namespace

Recordset::Recordset(std::shared_ptr<Connection> connection, QString alias, QString file, QString source,
                     JetTranslator translator, QVariantList parameters)
    : connection_(std::move(connection)), alias_(std::move(alias)), file_(std::move(file)),
      translation_(std::move(translator), std::move(source)), parameters_(std::move(parameters))
{
    open();
}

Recordset::~Recordset() = default;

void Recordset::fail(DatabaseError::Code code, const QString &message) const
{
    throw DatabaseError(code, message, translation_.source(), file_);
}

void Recordset::notify(Change change, int position) const
{
    if (listener_)
        listener_(change, position);
}

void Recordset::open(bool firstWindow)
{
    // Until the rows are in, the recordset is closed: a failed Requery must not leave stale rows readable.
    open_ = false;
    // Held until the comparison below, so that a schema freed meanwhile cannot pass for the one the fields came from.
    const std::shared_ptr<const FileSchema> previousFile = select().storedFile;
    const TableSchema *previousTable = select().storedTable;
    const quint64 previousAttachment = attachmentId_;
    const bool hadFields = keyset_ && !columns_.empty();
    const quint64 locked = connection_->writeLockedWork();
    translation_.translate(*connection_);
    bound_ = parameters_ + select().literals;
    attachmentId_ = connection_->attachmentId(alias_);
    attachmentSeenAt_ = connection_->generation();
    // A Requery of the same table under the same stored schema (a find per row of a loop, with new values) keeps
    // the fields and the statements made from them: only the rows are read again.
    const bool sameFields = hadFields && select().keyset && select().storedTable && previousFile
                            && select().storedFile == previousFile && select().storedTable == previousTable
                            && attachmentId_ == previousAttachment && select().schemaAlias == schemaName_
                            && select().storedTable->name == tableName_ && !select().storedTable->columns.empty();
    if (!sameFields) {
        columns_.clear();
        statements_.clear();
        layout_.reset();
        names_.clear();
    }
    rowids_.clear();
    partialCount_ = -1;
    snapshot_.clear();
    window_.clear();
    checkedRow_ = {};
    appendedRows_.clear();
    cutLevel_ = std::numeric_limits<qint64>::max();
    finder_.reset();
    findScope_.clear();
    statements_.forgetDefaults();
    // A keyset runs several statements; a snapshot runs one, which needs no transaction around it.
    std::optional<ReadScope> reading;
    if (select().keyset)
        reading.emplace(*connection_);
    try {
        // A keyset reads every column of its table: the stored schema names them without preparing the select.
        std::optional<Statement> engineSelect;
        bool fromOneTable = select().keyset && select().storedTable && !select().storedTable->columns.empty();
        if (sameFields && fromOneTable) {
            // columns_, the names and the table as they were
        } else if (fromOneTable) {
            layout_ = KeysetLayout::of(*connection_, select());
            columns_ = layout_->columns;
            schemaName_ = select().schemaAlias;
            tableName_ = select().storedTable->name;
        } else {
            engineSelect.emplace(connection_->prepare(select().sql, select().shared));
            const int count = engineSelect->columnCount();
            fromOneTable = select().keyset && count > 0;
            for (int i = 0; i < count; ++i) {
                Column column{engineSelect->columnName(i), engineSelect->originColumn(i),
                              fieldTypeFromDeclared(engineSelect->declaredType(i))};
                column.quoted = quoteIdentifier(column.column);
                if (column.column.isEmpty() || engineSelect->originSchema(i) != engineSelect->originSchema(0)
                    || engineSelect->originTable(i) != engineSelect->originTable(0))
                    fromOneTable = false;
                columns_.push_back(column);
            }
            if (fromOneTable) {
                layout_ = KeysetLayout::make(columns_, select().table);
                schemaName_ = engineSelect->originSchema(0);
                tableName_ = engineSelect->originTable(0);
            }
        }
        if (!sameFields && layout_)
            names_.useLayout(layout_);
        else if (!sameFields)
            names_.build(columns_);
        // A select of one table that computes a field still reads as a snapshot: the computed value has no column
        // to be read back from by rowid.
        keyset_ = fromOneTable;
        if (keyset_) {
            loadKeyset(sameFields);
            const bool namedAsColumns =
                std::all_of(columns_.begin(), columns_.end(), [](const Column &c) { return c.column == c.name; });
            if (namedAsColumns && schemaName_ == alias_)
                findScope_ = tableName_;
            QStringList fields;
            if (findScope_.isEmpty()) {
                fields << QStringLiteral("rowid AS vr_rowid");
                for (const Column &c : columns_)
                    fields << c.quoted + QStringLiteral(" AS ") + quoteIdentifier(c.name);
            }
            finder_ = std::make_unique<KeysetFinder>(*connection_, schemaName_, select().table,
                                                     fields.join(QStringLiteral(", ")), rowids_);
            // Under the same write lock no other program added rows since the last open, and this one's own are
            // seen by the connection as they go in.
            if (!sameFields || locked == 0 || locked != watchedUnder_)
                watchKey_ = connection_->watchTable(schemaName_, tableName_);
            watchedUnder_ = locked;
            openMoment_ = connection_->writeMoment();
            connection_->changeStamp(schemaName_);
            cutsForeignSeen_ = connection_->foreignCommits(schemaName_);
            cutSeq_ = connection_->lastCut(schemaName_);
            // The first rows are what every list shows and every caller reads next; they were read with the keys
            // in this read transaction, where no other program can commit, unless the list was read again. A find per row
            // of a loop mostly edits its row, which reads it anyway, or reads it when it wants it.
            if (!rowids_.empty()) {
                cacheStamp_ = connection_->changeStamp(schemaName_);
                if (firstWindow && !window_.contains(rowids_.front()))
                    window_.load(*connection_, rowids_, 0);
            }
        } else {
            if (!bound_.isEmpty())
                engineSelect->bindAll(bound_);
            loadSnapshot(*engineSelect);
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    open_ = true;
    translation_.opened(*connection_);
    pos_ = positionCount() == 0 ? -1 : 0;
    pendingDeleted_ = false;
    noMatch_ = false;
    lookupFailed_ = false;
    appendedIn_.clear();
    appendMoment_.clear();
    rollbacksSeen_ = connection_->rollbackCount();
    edit_.drop();
}

void Recordset::loadKeyset(bool sameFields)
{
    QString sql = QStringLiteral("SELECT rowid FROM ") + select().table;
    inRowidOrder_ = select().where.isEmpty() && select().orderBy.isEmpty();
    if (sameFields && !keysetSql_.isEmpty() && keysetFrom_ == select().sql) {
        sql = keysetSql_; // the same select again (a find per row): the same list
    } else if (inRowidOrder_) {
        // The whole table in the order its rows were added: the table itself, which any narrower index scanned
        // and sorted again would only slow down.
        sql += QStringLiteral(" NOT INDEXED ORDER BY rowid");
    } else {
        if (!select().where.isEmpty())
            sql += QStringLiteral(" WHERE ") + select().where;
        // Without an order of its own a list keeps the order rows were added in, whichever index finds them.
        sql += QStringLiteral(" ORDER BY ") + (select().orderBy.isEmpty() ? QStringLiteral("rowid") : select().orderBy);
    }
    if (sameFields && !statements_.fetchSql().isEmpty()) {
        // The statements of the same fields serve again; windows go back to holding every field.
        window_.restart();
    } else {
        window_.useFields(columns_, layout_, select().table);
        statements_.useFields(*layout_, select().table, schemaName_, tableName_);
    }
    keysetSql_ = sql;
    keysetFrom_ = select().sql;
    // Most selects pick a few rows (one customer's day): where the same select found no more than a window of rows
    // the last time, and the select with the values walks the rows as the keys' select does, the keys and values
    // come in one pass, read as the first window. A list found longer is listed again by its keys alone, in the
    // same read transaction, and the window read stays in the cache.
    // A search list's Like: listed part by part of its pattern, each part a range of the sort column's index, or
    // narrowed from the last keystroke's list when the user only typed on.
    const std::optional<KeysetLike> like =
        inRowidOrder_ ? std::nullopt : keysetLike(sql, select().where, select().orderBy, bound_);
    if (like) {
        connection_->likeNarrowing().keys(*connection_, schemaName_, sql, bound_, *like, select().shared, rowids_);
        return;
    }
    Connection::KeysNote note = connection_->keysNote(sql);
    const auto withValues = [&] {
        return QStringLiteral("SELECT rowid, ") + window_.columnList()
               + sql.mid(QLatin1StringView("SELECT rowid").size());
    };
    if (note.few && note.sameWalk) {
        Statement first = connection_->prepare(withValues(), select().shared);
        if (!bound_.isEmpty())
            first.bindAll(bound_);
        if (window_.loadFirst(first, kWindowRows, rowids_))
            return;
        rowids_.clear();
    }
    Statement keys = connection_->prepare(sql, select().shared);
    // The placeholders of a keyset's select stand in its Where and Order By, in the same order.
    if (!bound_.isEmpty())
        keys.bindAll(bound_);
    bool counted = false;
    while (keys.next()) {
        rowids_.push_back(keys.int64(0));
        // A long list of a whole table in an order no sort had to make (an index's, or the table's own) opens
        // with its first rows: the rest is counted now, which the engine does without reading the rows, and listed
        // when first needed, so a list of a million rows opens at once. A list that picks rows costs as much to
        // count as to list, so it is listed whole.
        if (!counted && select().where.isEmpty() && rowids_.size() == std::size_t(kFirstListed)
            && keys.sortsDone() == 0 && keys.next()) {
            counted = true;
            rowids_.push_back(keys.int64(0));
            keys.reset();
            // A count made ahead while the file stood as it stands now serves; else each a select of its own: a
            // bare count(*) is the engine's page-by-page tally, where a count beside another column steps through
            // every row of the index it scans.
            std::optional<TableTally> tally = connection_->takeTally(schemaName_, tableName_);
            if (!tally) {
                Statement count = connection_->prepare(
                    QStringLiteral("SELECT (SELECT count(*) FROM %1), (SELECT max(rowid) FROM %1)").arg(select().table),
                    false);
                if (count.next())
                    tally = TableTally{count.int64(0), count.int64(1), 0};
            }
            if (tally && tally->rows > qint64(rowids_.size())) {
                partialCount_ = int(tally->rows);
                keysetCap_ = tally->highestRowid;
                break;
            }
            // Rows went in the meantime (another program): list them all after all.
            rowids_.clear();
            keys.reset();
        }
    }
    note.few = partialCount_ < 0 && rowids_.size() <= std::size_t(kWindowRows);
    if (note.few && !note.walkKnown) {
        note.walkKnown = true;
        note.sameWalk = sameWalk(sql, withValues());
    }
    connection_->noteKeys(sql, note);
}

bool Recordset::sameWalk(const QString &keys, const QString &withValues) const
{
    // Rows of equal order come in the order the engine walks the table or index: the select with the values
    // serves for the keys only where it walks the same way (it cannot read them from the index alone).
    const auto walk = [this](const QString &sql) {
        Statement plan = connection_->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, false);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString().replace(QStringLiteral("COVERING INDEX"), QStringLiteral("INDEX"));
        return steps;
    };
    try {
        return walk(keys) == walk(withValues);
    } catch (const DatabaseError &) {
        return false; // the keys alone, as ever
    }
}

void Recordset::loadSnapshot(Statement &select)
{
    const int count = select.columnCount();
    while (select.next()) {
        QVector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = select.value(i);
        rowids_.push_back(qint64(snapshot_.size()));
        snapshot_.push_back(std::move(row));
    }
}

void Recordset::checkOpen() const
{
    if (!open_)
        fail(DatabaseError::Code::Closed, QStringLiteral("The recordset is closed"));
    if (!connection_->isOpen())
        fail(DatabaseError::Code::Closed, QStringLiteral("The database connection is closed"));
    if (keyset_ && connection_->generation() != attachmentSeenAt_) {
        if (connection_->attachmentId(alias_) != attachmentId_)
            fail(DatabaseError::Code::Closed, QStringLiteral("The database file was closed; refresh the recordset"));
        attachmentSeenAt_ = connection_->generation();
    }
}

void Recordset::checkIndex(int index) const
{
    if (index < 0 || index >= FieldCount())
        fail(DatabaseError::Code::UnknownField, QStringLiteral("No field at position %1").arg(index));
}

void Recordset::checkUpdatable() const
{
    if (!keyset_)
        fail(DatabaseError::Code::NotUpdatable, QStringLiteral("The recordset is not updatable"));
}

bool Recordset::withdrawn(qint64 rowid) const
{
    if (appendedIn_.isEmpty())
        return false;
    const auto it = appendedIn_.constFind(rowid);
    return it != appendedIn_.constEnd() && connection_->wasRolledBack(*it);
}

bool Recordset::takenAgain(qint64 rowid) const
{
    if (!keyset_)
        return false;
    // Callers ask Connection::changeStamp first, which notices other programs' commits.
    readCuts();
    if (rowid > cutLevel_ && !appendedRows_.contains(rowid))
        return true;
    return connection_->reinsertedSince(watchKey_, rowid, appendMoment_.value(rowid, openMoment_));
}

void Recordset::readCuts() const
{
    const quint64 foreign = connection_->foreignCommits(schemaName_);
    if (foreign == cutsForeignSeen_)
        return;
    cutsForeignSeen_ = foreign;
    const Connection::Cut cut = connection_->lowestCutSince(schemaName_, tableName_, cutSeq_);
    cutSeq_ = cut.seq;
    cutLevel_ = std::min(cutLevel_, cut.level);
}

std::optional<QVector<QVariant>> Recordset::fetchRow(qint64 rowid) const
{
    connection_->changeStamp(schemaName_); // notices other programs' commits before the row is compared
    Statement read = connection_->prepare(statements_.fetchSql());
    read.bind(1, qlonglong(rowid));
    if (!read.next())
        return std::nullopt;
    QVector<QVariant> row(FieldCount());
    for (int i = 0; i < FieldCount(); ++i)
        row[i] = read.value(i);
    return row;
}

bool Recordset::currentDeleted() const
{
    return pendingDeleted_ && !connection_->wasRolledBack(deleteWork_);
}

void Recordset::dropWithdrawn()
{
    if (pendingDeleted_ && connection_->wasRolledBack(deleteWork_)) {
        // The deletion was rolled back: the row is there again.
        pendingDeleted_ = false;
        deleteWork_ = 0;
        notify(Change::RowChanged, pos_);
    }
    if (appendedIn_.isEmpty())
        return;
    if (connection_->rollbackCount() != rollbacksSeen_) {
        rollbacksSeen_ = connection_->rollbackCount();
        for (auto it = appendedIn_.begin(); it != appendedIn_.end();) {
            if (!connection_->wasRolledBack(*it)) {
                ++it;
                continue;
            }
            const qint64 rowid = it.key();
            it = appendedIn_.erase(it);
            // Appended rows sit at the end, so the search from there is short.
            for (int at = positionCount() - 1; at >= 0; --at) {
                if (rowidAt(at) != rowid)
                    continue;
                if (at == pos_) {
                    // The current row is gone: it leaves at the next move, as a deleted one does.
                    if (!pendingDeleted_ || deleteWork_ != 0) {
                        dropEdit();
                        pendingDeleted_ = true;
                        deleteWork_ = 0;
                        notify(Change::RowChanged, at);
                    }
                } else {
                    removeListed(at);
                }
                break;
            }
        }
    }
    // Outside any transaction, what was not rolled back has been committed for good.
    if (!connection_->inTransaction())
        appendedIn_.clear();
}

int Recordset::FieldCount() const
{
    return int(columns_.size());
}

QString Recordset::FieldName(int index) const
{
    checkIndex(index);
    return columns_[index].name;
}

FieldType Recordset::fieldType(int index) const
{
    checkIndex(index);
    return columns_[index].type;
}

int Recordset::fieldIndex(const QString &name) const
{
    return names_.indexOf(name);
}

Field Recordset::Fields(int index)
{
    checkIndex(index);
    return Field(*this, index);
}

Field Recordset::Fields(const QString &name)
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    return Field(*this, index);
}

qint64 Recordset::rowidAt(int position, bool reading) const
{
    // A long walk that reads values lists the next rows with the fields it reads, in one pass over the table; a
    // jump far ahead lists the rows it passes over without their values.
    while (position >= int(rowids_.size()) && partialCount_ >= 0 && inRowidOrder_)
        listMore(position, reading && window_.walking() && position - int(rowids_.size()) < window_.stretchRows());
    if (position >= int(rowids_.size()))
        completeKeyset();
    return rowids_[std::size_t(position)];
}

void Recordset::listMore(int position, bool withValues) const
{
    // The whole table in rowid order goes on from the last rowid listed, a stretch at a time: a walk through it
    // never waits for the whole list. Positions not yet handed out may still shift as rows go meanwhile; what the
    // open counted holds, as in completeKeyset.
    const int wanted = std::max(position + 1 - int(rowids_.size()), withValues ? window_.stretchRows() : kListedAtOnce);
    // The list grows to the count the open gave: made that large once rather than copied as it doubles.
    rowids_.reserve(std::size_t(partialCount_));
    const std::size_t before = rowids_.size();
    try {
        // With values, the stretch is read once: its rowids and the fields the windows hold, as one window.
        const QString columns = withValues ? QStringLiteral("rowid, ") + window_.columnList() : QStringLiteral("rowid");
        Statement more = connection_->prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? AND rowid <= ? ORDER BY rowid LIMIT ?")
                .arg(columns, select().table));
        more.bind(1, qlonglong(rowids_.back()));
        more.bind(2, qlonglong(keysetCap_));
        more.bind(3, wanted);
        if (withValues) {
            window_.loadFirst(more, wanted, rowids_);
        } else {
            while (more.next())
                rowids_.push_back(more.int64(0));
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    if (int(rowids_.size() - before) < wanted || int(rowids_.size()) >= partialCount_) {
        rowids_.resize(std::size_t(partialCount_), kGoneRowid);
        partialCount_ = -1;
    }
}

void Recordset::completeKeyset() const
{
    if (partialCount_ < 0)
        return;
    std::vector<qint64> listed;
    listed.reserve(std::size_t(partialCount_));
    try {
        Statement keys = connection_->prepare(keysetSql_, select().shared);
        if (!bound_.isEmpty())
            keys.bindAll(bound_);
        while (keys.next()) {
            // Rows added since the open are not among the rows opened, as with a keyset listed whole at once.
            if (const qint64 rowid = keys.int64(0); rowid <= keysetCap_)
                listed.push_back(rowid);
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    // The positions already handed out stay. Unless the table changed since the open, the rows listed now begin
    // with them; otherwise the rows not yet listed follow in their order now, and the count the open gave holds:
    // rows gone meanwhile stay in it as deleted rows, as a keyset listed whole keeps rows deleted after its open.
    const std::size_t first = rowids_.size();
    if (listed.size() >= first && std::equal(rowids_.begin(), rowids_.end(), listed.begin())) {
        rowids_.insert(rowids_.end(), listed.begin() + std::ptrdiff_t(first), listed.end());
    } else {
        std::vector<qint64> seen(rowids_);
        std::sort(seen.begin(), seen.end());
        for (const qint64 rowid : listed)
            if (!std::binary_search(seen.begin(), seen.end(), rowid))
                rowids_.push_back(rowid);
    }
    rowids_.resize(std::size_t(partialCount_), kGoneRowid);
    partialCount_ = -1;
}

RowCache::Place Recordset::cachedRow(int position) const
{
    // The stamp first: a walk forward past the rows listed reads their values as it lists them, and those go into
    // a cache that holds what the file holds now.
    const qint64 stamp = connection_->changeStamp(schemaName_);
    if (stamp != cacheStamp_) {
        window_.clear();
        cacheStamp_ = stamp;
    }
    const qint64 id = rowidAt(position, true);
    // The fields of one row are read one after another: while nothing was written, rolled back or committed by
    // another program since the row passed the checks below, and the cache kept its rows, it passes them again.
    const qsizetype rollbacks = connection_->rollbackCount();
    if (checkedRow_.position == position && checkedRow_.rowid == id && checkedRow_.stamp == stamp
        && checkedRow_.rollbacks == rollbacks && stamp == cacheStamp_ && checkedRow_.epoch == window_.epoch())
        return checkedRow_.place;
    const CheckedRow previous = checkedRow_;
    checkedRow_ = {};
    if (withdrawn(id))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was withdrawn by a rollback"));
    if (takenAgain(id))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was deleted"));
    // A walk's next row mostly lies right after the one before it.
    RowCache::Place place = previous.position == position - 1 && previous.epoch == window_.epoch()
                                ? window_.next(previous.place, id)
                                : RowCache::Place{};
    if (place.window < 0)
        place = window_.find(id);
    if (place.window < 0) {
        window_.load(*connection_, rowids_, position);
        place = window_.find(id);
        if (place.window < 0)
            fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was deleted"));
    }
    checkedRow_ = {position, id, stamp, rollbacks, window_.epoch(), place};
    return place;
}

QVariant Recordset::storedValue(int position, int index) const
{
    if (!keyset_)
        return snapshot_[std::size_t(rowids_[std::size_t(position)])][index];
    window_.readField(index);
    // The place is taken after the read: a window read may have narrowed what windows hold.
    const RowCache::Place place = cachedRow(position);
    return window_.value(place, index);
}

QVariant Recordset::value(int index) const
{
    checkOpen();
    checkIndex(index);
    if (edit_.state() != EditState::None)
        return fromStorage(edit_.value(index), columns_[index].type);
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (currentDeleted())
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    return fromStorage(storedValue(pos_, index), columns_[index].type);
}

QVariant Recordset::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    return value(index);
}

QVariant Recordset::valueAt(int position, int index) const
{
    if (!open_ || !connection_->isOpen() || position < 0 || position >= positionCount() || index < 0
        || index >= FieldCount() || (currentDeleted() && position == pos_))
        return {};
    if (keyset_ && connection_->attachmentId(alias_) != attachmentId_)
        return {};
    try {
        return fromStorage(storedValue(position, index), columns_[index].type);
    } catch (const DatabaseError &) {
        return {};
    }
}

void Recordset::setValue(int index, const QVariant &value)
{
    checkOpen();
    checkIndex(index);
    if (edit_.state() == EditState::None)
        fail(DatabaseError::Code::NoEdit, QStringLiteral("Field assignment without Edit or AddNew"));
    QVariant stored;
    try {
        stored = toStorage(value, columns_[index].type);
    } catch (const vb::ConversionError &e) {
        throw vb::ConversionError(QStringLiteral("Type mismatch in field %1: %2")
                                      .arg(columns_[index].name, QString::fromUtf8(e.what()))
                                      .toStdString());
    }
    edit_.assign(index, std::move(stored));
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        fail(DatabaseError::Code::UnknownField, QStringLiteral("Unknown field %1").arg(name));
    setValue(index, value);
}

bool Recordset::Bof() const
{
    checkOpen();
    return positionCount() == 0 || pos_ < 0;
}

bool Recordset::Eof() const
{
    checkOpen();
    return positionCount() == 0 || pos_ >= positionCount();
}

int Recordset::RecordCount() const
{
    checkOpen();
    return positionCount() - (currentDeleted() ? 1 : 0);
}

int Recordset::AbsolutePosition() const
{
    checkOpen();
    return hasCurrent() ? pos_ : -1;
}

void Recordset::SetAbsolutePosition(int position)
{
    checkOpen();
    dropWithdrawn();
    if (position < 0 || position >= RecordCount())
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("No record at position %1").arg(position));
    moveTo(pendingDeleted_ && position >= pos_ ? position + 1 : position);
}

Recordset::BookmarkId Recordset::Bookmark() const
{
    checkOpen();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    return rowidAt(pos_);
}

void Recordset::SetBookmark(BookmarkId bookmark)
{
    checkOpen();
    dropWithdrawn();
    completeKeyset();
    // From the end: a row appended under a reused rowid comes after the deleted row that had it.
    const auto it = std::find(rowids_.rbegin(), rowids_.rend(), bookmark);
    const int position = int(rowids_.rend() - it) - 1;
    if (it == rowids_.rend() || (pendingDeleted_ && position == pos_))
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("Not a bookmark of this recordset"));
    moveTo(position);
}

Recordset::BookmarkId Recordset::LastModified() const
{
    checkOpen();
    if (lastModified_ < 0)
        fail(DatabaseError::Code::InvalidArgument, QStringLiteral("No record was written yet"));
    if (connection_->wasRolledBack(lastModifiedWork_))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record last added was withdrawn by a rollback"));
    return lastModified_;
}

void Recordset::dropEdit()
{
    edit_.drop();
}

void Recordset::moveTo(int target)
{
    // Leaving a row abandons its pending edit, as moving off an edited record always did.
    dropEdit();
    lookupFailed_ = false;
    if (pendingDeleted_) {
        completeKeyset();
        const int deleted = pos_;
        const int before = positionCount();
        notify(Change::AboutToRemove, deleted);
        rowids_.erase(rowids_.begin() + deleted);
        positionsChanged();
        pendingDeleted_ = false;
        notify(Change::Removed, deleted);
        if (target >= before)
            target = positionCount();
        else if (target > deleted)
            --target;
    }
    pos_ = std::clamp(target, -1, positionCount());
    notify(Change::Moved, pos_);
}

void Recordset::MoveFirst()
{
    checkOpen();
    dropWithdrawn();
    if (RecordCount() == 0)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(pendingDeleted_ && pos_ == 0 ? 1 : 0);
}

void Recordset::MoveLast()
{
    checkOpen();
    dropWithdrawn();
    if (RecordCount() == 0)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    const int last = positionCount() - 1;
    moveTo(pendingDeleted_ && pos_ == last ? last - 1 : last);
}

void Recordset::MoveNext()
{
    checkOpen();
    dropWithdrawn();
    if (Eof())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(pos_ + 1);
}

void Recordset::MovePrevious()
{
    checkOpen();
    dropWithdrawn();
    if (Bof())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    moveTo(pos_ - 1);
}

void Recordset::Move(int rows)
{
    checkOpen();
    dropWithdrawn();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (rows == 0 && pendingDeleted_)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    // The deleted row sits at pos_ itself, so counting from it skips it in both directions.
    const qint64 target = qint64(pos_) + rows;
    moveTo(target < 0 ? -1 : target >= positionCount() ? positionCount() : int(target));
}

bool Recordset::FindFirst(const QString &criteria)
{
    return find(criteria, Direction::First);
}

bool Recordset::FindLast(const QString &criteria)
{
    return find(criteria, Direction::Last);
}

bool Recordset::FindNext(const QString &criteria)
{
    return find(criteria, Direction::Next);
}

bool Recordset::FindPrevious(const QString &criteria)
{
    return find(criteria, Direction::Previous);
}

void Recordset::removeListed(int at)
{
    completeKeyset();
    notify(Change::AboutToRemove, at);
    rowids_.erase(rowids_.begin() + at);
    positionsChanged();
    if (at < pos_)
        --pos_;
    notify(Change::Removed, at);
}

void Recordset::positionsChanged()
{
    if (finder_)
        finder_->positionsChanged();
}

int Recordset::firstSnapshotMatch(const QString &expression, int start, int step) const
{
    // A snapshot has no table to ask; each row's values are bound in turn under the field names.
    QStringList fields;
    for (int i = 0; i < FieldCount(); ++i)
        fields << QStringLiteral("?%1 AS ").arg(i + 1) + quoteIdentifier(columns_[i].name);
    if (fields.isEmpty())
        return -1;
    const QString sql =
        QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(expression, fields.join(QStringLiteral(", ")));
    try {
        Statement test = connection_->prepare(sql);
        for (int at = start; at >= 0 && at < positionCount(); at += step) {
            const QVector<QVariant> &row = snapshot_[std::size_t(rowids_[std::size_t(at)])];
            for (int i = 0; i < row.size(); ++i)
                test.bind(i + 1, row[i]);
            const bool match = test.next() && isTrue(test.value(0));
            test.reset();
            if (match)
                return at;
        }
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    return -1;
}

bool Recordset::find(const QString &criteria, Direction direction)
{
    checkOpen();
    dropWithdrawn();
    const QString expression = translation_.expression(criteria, findScope_);
    completeKeyset();
    const int count = positionCount();
    int start = 0;
    int step = 1;
    switch (direction) {
    case Direction::First:
        break;
    case Direction::Last:
        start = count - 1;
        step = -1;
        break;
    case Direction::Next:
        start = pos_ < 0 ? 0 : pos_ + 1;
        break;
    case Direction::Previous:
        start = pos_ >= count ? count - 1 : pos_ - 1;
        step = -1;
        break;
    }

    int found = -1;
    if (keyset_) {
        try {
            found = finder_->find(expression, start, step, [this](int at) {
                const qint64 rowid = rowids_[std::size_t(at)];
                return !(pendingDeleted_ && at == pos_) && !withdrawn(rowid) && !takenAgain(rowid);
            });
        } catch (const DatabaseError &e) {
            throw e.inFile(file_);
        }
    } else {
        found = firstSnapshotMatch(expression, start, step);
    }
    noMatch_ = found < 0;
    if (noMatch_)
        lookupFailed_ = true;
    else
        moveTo(found);
    return !noMatch_;
}

// Edit and Delete act on the current row only when there truly is one: never
// after a find that matched nothing, never on a row already deleted.
void Recordset::requireWritableCurrent()
{
    dropWithdrawn();
    if (!hasCurrent())
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("No current record"));
    if (lookupFailed_)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("The last find matched no record"));
    if (pendingDeleted_)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
}

void Recordset::Edit()
{
    checkOpen();
    checkUpdatable();
    requireWritableCurrent();
    const qint64 rowid = rowidAt(pos_);
    connection_->changeStamp(schemaName_);
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    // The row as it is in the file now, not as the cache last saw it: an edit must start from what another
    // program may have committed meanwhile.
    std::optional<QVector<QVariant>> row;
    try {
        row = fetchRow(rowid);
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    if (!row)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The current record was deleted"));
    edit_.beginEdit(std::move(*row), connection_->writeLockedWork());
}

void Recordset::AddNew()
{
    checkOpen();
    checkUpdatable();
    dropWithdrawn();
    try {
        edit_.beginAdd(statements_.defaultRow(*connection_));
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    // The new, still unsaved row is the current record until Update or CancelUpdate.
    notify(Change::Moved, pos_);
}

void Recordset::Update()
{
    checkOpen();
    if (edit_.state() == EditState::None)
        fail(DatabaseError::Code::NoEdit, QStringLiteral("Update without Edit or AddNew"));
    dropWithdrawn();
    if (edit_.state() == EditState::None) // the edited row was withdrawn by a rollback
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was withdrawn by a rollback"));
    try {
        if (edit_.state() == EditState::Editing) {
            const qint64 rowid = rowidAt(pos_);
            connection_->changeStamp(schemaName_);
            if (takenAgain(rowid)) {
                dropEdit();
                fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was deleted"));
            }
            // Written only where the row still holds what Edit read, in the same statement, so that nothing
            // another program commits can slip in between the check and the write. When Edit read the row under
            // the write lock this transaction still holds, no other program can have written since: the check
            // (a comparison of every column on each write) is left out.
            const bool locked = edit_.lockedWork() != 0 && edit_.lockedWork() == connection_->writeLockedWork();
            const RowStatements::WritePlan &plan = statements_.writePlan(
                locked ? RowStatements::WriteKind::LockedUpdate : RowStatements::WriteKind::CheckedUpdate, edit_);
            if (!plan.fields.empty()) {
                Statement update = connection_->prepare(plan.sql);
                int at = 0;
                for (const int field : plan.fields)
                    update.bind(++at, edit_.value(field));
                update.bind(++at, qlonglong(rowid));
                if (!locked)
                    for (const QVariant &value : edit_.original())
                        update.bind(++at, value);
                update.run();
                if (sqlite3_changes(connection_->handle()) == 0) {
                    // Deleted meanwhile (an action query, another recordset, another program), or changed.
                    const bool gone = !fetchRow(rowid);
                    dropEdit();
                    if (gone)
                        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The edited record was deleted"));
                    fail(DatabaseError::Code::WriteConflict,
                         QStringLiteral("The edited record was changed by another user since Edit"));
                }
            }
            lastModified_ = rowid;
            lastModifiedWork_ = 0;
            dropEdit();
            notify(Change::RowChanged, pos_);
            return;
        }
        const RowStatements::WritePlan &plan = statements_.writePlan(RowStatements::WriteKind::Insert, edit_);
        Statement insert = connection_->prepare(plan.sql);
        int at = 0;
        for (const int field : plan.fields)
            insert.bind(++at, edit_.value(field));
        insert.run();
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    const qint64 rowid = sqlite3_last_insert_rowid(connection_->handle());
    completeKeyset();
    if (connection_->reinsertedSince(watchKey_, rowid, openMoment_)) {
        // The rowid was given out again: where this recordset still lists its old row, that row is gone.
        for (int at = positionCount() - 1; at >= 0; --at) {
            if (rowids_[std::size_t(at)] != rowid)
                continue;
            if (at == pos_) {
                if (!pendingDeleted_) {
                    pendingDeleted_ = true;
                    deleteWork_ = 0;
                    notify(Change::RowChanged, at);
                }
                continue;
            }
            removeListed(at);
        }
        appendMoment_.insert(rowid, connection_->writeMoment());
    }
    appendedRows_.insert(rowid);
    lastModified_ = rowid;
    lastModifiedWork_ = connection_->currentWork();
    if (lastModifiedWork_ != 0)
        appendedIn_.insert(rowid, lastModifiedWork_);
    dropEdit();
    const bool wasEmpty = positionCount() == 0;
    const bool atEnd = pos_ >= positionCount();
    const int appended = positionCount();
    notify(Change::AboutToAppend, appended);
    rowids_.push_back(rowid);
    positionsChanged();
    notify(Change::Appended, appended);
    // The row that was current before AddNew is current again; with none before (an empty recordset), the new row
    // is, so that the caller has a record to read.
    if (wasEmpty) {
        pos_ = 0;
        lookupFailed_ = false; // the row just added is the one the caller means
    } else if (atEnd)
        pos_ = positionCount();
    notify(Change::Moved, pos_);
}

void Recordset::CancelUpdate()
{
    checkOpen();
    const bool adding = edit_.state() == EditState::Adding;
    dropEdit();
    if (adding)
        notify(Change::Moved, pos_);
}

void Recordset::Delete()
{
    checkOpen();
    checkUpdatable();
    if (edit_.state() == EditState::Adding)
        fail(DatabaseError::Code::NoCurrentRecord, QStringLiteral("Delete of a record not yet saved"));
    requireWritableCurrent();
    dropEdit();
    const qint64 rowid = rowidAt(pos_);
    connection_->changeStamp(schemaName_);
    if (takenAgain(rowid))
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
    try {
        // Deleted only while it holds what was just read: nothing another program commits in between is deleted
        // in its place.
        const std::optional<QVector<QVariant>> row = fetchRow(rowid);
        if (!row)
            fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
        Statement remove = connection_->prepare(
            QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND %2").arg(select().table, statements_.unchangedSql()));
        QVariantList stored{qlonglong(rowid)};
        for (const QVariant &value : *row)
            stored << value;
        remove.bindAll(stored);
        remove.run();
    } catch (const DatabaseError &e) {
        throw e.inFile(file_);
    }
    if (sqlite3_changes(connection_->handle()) == 0)
        fail(DatabaseError::Code::RecordDeleted, QStringLiteral("The record was already deleted"));
    pendingDeleted_ = true;
    deleteWork_ = connection_->currentWork();
    notify(Change::RowChanged, pos_);
}

void Recordset::Requery()
{
    checkOpen();
    dropEdit();
    open();
    notify(Change::Reset, pos_);
    notify(Change::Moved, pos_);
}

void Recordset::Requery(const QVariantList &parameters)
{
    checkOpen();
    parameters_ = parameters;
    dropEdit();
    open(false);
    notify(Change::Reset, pos_);
    notify(Change::Moved, pos_);
}

void Recordset::Close()
{
    if (!open_)
        return;
    dropEdit();
    open_ = false;
    rowids_.clear();
    partialCount_ = -1;
    snapshot_.clear();
    window_.clear();
    checkedRow_ = {};
    pos_ = -1;
    pendingDeleted_ = false;
    notify(Change::Reset, pos_);
}

} // namespace db
