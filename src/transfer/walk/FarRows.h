#pragma once

#include "platform/db/database/Database.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace db {
class Recordset;
class Statement;
}

namespace transfer {

// How a far table tells one row a tablet sends from another. An identifier (a journal line's DigerId, an invoice's
// number) belongs to a whole posting: a collection's two account legs share one, and so do an invoice's lines. So the
// key is the identifier with what tells the posting's rows apart (the account, the product, the serial, the line),
// and a row under the key is this row only when it holds what the tablet wrote: the far side's own columns (a
// movement's running balance, the central side's marks) and the rows' marks are never compared.
struct PostingKey
{
    QString table;        // the far table
    QStringList key;      // far columns: the posting's identifier (looked up through its index), then the rest
    QStringList compared; // the far columns compared; none named: every far column the row writes but `ownThere`
    QStringList ownThere; // far columns that are not the tablet's as they stand there: never compared
};

// The keys of the tables the uploads write (see the README's "Data files").
namespace postingKeys {
extern const PostingKey kSharedJournal;     // the shared journal's Datam
extern const PostingKey kCustomerMovements; // CariHareket
extern const PostingKey kStockMovements;    // StokHareket
extern const PostingKey kSerials;           // SeriNo
extern const PostingKey kInvoiceHeaders;    // Faturalar
extern const PostingKey kInvoiceLines;      // FatHareket
extern const PostingKey kStagedLines;       // the salesman's Plasiyer
extern const PostingKey kSalesmanCards;     // the salesman's CariKartlar
extern const PostingKey *const kAll[8];
} // namespace postingKeys

// The far row a tablet row makes: the tablet row's fields by name, but for the far columns `set` gives (where the copy
// writes another name or a value of its own). The same names on every row of a walk.
struct FarValues
{
    const db::Recordset &row;
    QList<QPair<QString, QVariant>> set = {};
};

// What the far table holds under a row's key.
enum class Presence {
    None,       // no row under the key (or only rows this walk already matched or wrote): the row goes there
    ThisRow,    // a row under the key holds what this row writes: it is there already
    AnotherRow, // the rows under the key hold something else: another row has the key
};

// The look-up of a walk's rows in a far table by their key (see PostingKey). A far row stands for one tablet row of a
// walk: the one it matched, or the one the walk wrote as it; so rows that share an identifier, even two alike, are
// never taken for one. Made before the walk: a far table without the template's index on its identifier is given it
// then (the look-up goes through it, a row at a time).
class FarRows
{
public:
    FarRows(const db::Database &far, PostingKey key);
    ~FarRows();
    FarRows(const FarRows &) = delete;
    FarRows &operator=(const FarRows &) = delete;

    // Inside the row's unit, before its copy. A row without an identifier is told by nothing: None.
    Presence presenceOf(const FarValues &row);
    // After the copy that wrote the row presenceOf() found none for: the far row it added.
    void wrote(qint64 rowid);
    // A batch of the walk begins; it was rolled back, to be run again: the far rows its rows stood for are free
    // again (or gone).
    void batchBegun() { m_takenInBatch.clear(); }
    void batchUndone();
    // "<table>: '<identifier>' Numaralı Satır Gönderilmedi, <place> Bu Numarayla Başka Bir Satır Var", the place
    // being the shared journal or the far file.
    QString anotherRowWords(const FarValues &row) const;

    // The name of the template's index on the key's identifier ("jx_<table>_<column>").
    static QString indexName(const PostingKey &key);

private:
    struct Column
    {
        QString name;
        int field = -1; // the tablet row's field, or
        int set = -1;   // the position in FarValues::set
        int type = 0;   // the far column's db::FieldType
        bool isKey = false;
    };
    // The compared columns and their statement, made for the names of the walk's first row.
    void plan(const FarValues &row);
    QVariant valueOf(const Column &column, const FarValues &row) const;
    // Whether a far row under the row's key is not yet one of this walk's: never for a row without an identifier.
    bool untakenUnderKey(const FarValues &row);
    void ensureIndex();
    void take(qint64 rowid);

    const db::Database m_far;
    const PostingKey m_key;
    QList<QPair<QString, QString>> m_farColumns; // name, declared type
    std::optional<QList<Column>> m_plan;         // empty when no look-up can be made (a key column missing)
    bool m_indexed = false;                      // the template's index on the identifier is there
    QString m_select;
    QString m_underKey;           // the far rows under the key alone
    QSet<qint64> m_taken;         // far rows that stand for a row of this walk
    QList<qint64> m_takenInBatch; // those of m_taken the open batch added
};

} // namespace transfer
