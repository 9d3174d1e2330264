#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace db {
class Recordset;
}

namespace transfer {

// Checks of a row taken from the other side before anything of it is written; a row that fails one throws
// MalformedRow, naming `where` (the file and table, "01Stok.mdb StokKartlar"), so that it is skipped alone.

// The row's code: Null or blank text is no code (a card without one would be added again at every transfer).
QString requireCode(const db::Recordset &row, const QString &field, const QString &where);

// Every field of `fields` that the target holds as a number must hold a number (or nothing) in the row: a text
// there would be refused half-way, or read as 0 without a word. Said as amountOf says it, the row's code named.
void requireNumbers(const db::Recordset &row, const db::Recordset &target, const QStringList &fields,
                    const QString &where, const QString &code);

// The same for every field of a walk's rows that the target holds as a number, found once for the walk (a copy by
// name would store a text there as 0, or leave the column's default, without a word).
class NumberFields
{
public:
    NumberFields(const db::Recordset &rows, const db::Recordset &target);
    // The current row; `name` is the row's identifier for the message.
    void require(const db::Recordset &row, const QString &name) const;

private:
    QList<int> m_fields;
};

// The file and table the current row comes from, as the messages name them ("01Cari.mdb CariHareket").
QString whereOf(const db::Recordset &row);

// A number field of the current row as the transfers read amounts: an empty (Null or blank) value counts as 0; a
// text that is no number throws MalformedRow naming the row's file, table and field (the row is skipped and said,
// never taken as 0).
double amountOf(const db::Recordset &row, const QString &field);
// The same for a value kept from a row of `where`.
double amountOf(const QVariant &value, const QString &where, const QString &field);

// Runs `work` on a row of `where` (a file and table, see whereOf): a value of it that a column of the other side
// cannot take (a text another program wrote into a number or date column, which the conversion refuses) fails as
// a malformed row of `where`, so that the message names the file it comes from.
void readingRowOf(const QString &where, const std::function<void()> &work);

// The codes one walk has taken, compared by the Turkish text rule of the data layer: "S3" and "s3" are one code.
// A second row of one code is malformed (it would overwrite the first one's card with a mix of the two), and the
// message names both spellings.
class CodeClaims
{
public:
    explicit CodeClaims(QString where) : m_where(std::move(where)) {}
    void claim(const QString &code);
    // From here on the claims are noted; what puts back those made since (for a batch undone, to run again).
    std::function<void()> mark();

private:
    QString m_where;
    QHash<QString, QString> m_taken; // folded code -> the spelling taken first
    QStringList m_sinceMark;         // the folded codes claimed since the last mark
    bool m_marked = false;           // a mark was taken: claims are noted
};

} // namespace transfer
