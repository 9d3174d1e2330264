#include "core/base/UsedYearlyNumbers.h"

#include "core/base/TableNames.h"
#include "core/base/YearlyNumbers.h"
#include "platform/db/base/SqlIdentifier.h"
#include "platform/db/database/Database.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Statement.h"

#include <QStringList>

#include <algorithm>

namespace core {

namespace {

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Digits without their leading zeros ("" for none or only zeros).
QString stripped(const QString &digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// A count as the counters write it: without leading zeros, "0" for none.
QString countOf(const QString &digits)
{
    const QString count = stripped(digits);
    return count.isEmpty() ? QStringLiteral("0") : count;
}

// Whether one count is above another, both without leading zeros: no number the counters hold fits a machine word.
bool above(const QString &count, const QString &other)
{
    return count.size() != other.size() ? count.size() > other.size() : count > other;
}

QString tableOf(const db::Database &index, const QString &table)
{
    return db::quoteIdentifier(index.alias()) + QLatin1Char('.') + db::quoteIdentifier(table);
}

// Raises the counters of `year` below `count` to `counter`, or makes the year's counter when it has none.
void raise(const db::Database &index, const QString &year, const QString &counter, const QString &count)
{
    const std::shared_ptr<db::Connection> connection = index.connection();
    const QString counters = tableOf(index, tables::kMdbindex);
    bool counted = false;
    QList<qint64> lower;
    {
        db::Statement held = connection->prepare(
            QStringLiteral("SELECT rowid, Indexi FROM %1 WHERE Tarih = ?").arg(counters), false);
        held.bind(1, year);
        while (held.next()) {
            counted = true;
            // Read as a draw reads it: blanks around it ignored, the year's two digits first.
            const QString heldCount = held.value(1).toString().trimmed().mid(2);
            if (allDigits(heldCount) && above(count, countOf(heldCount)))
                lower << held.int64(0);
        }
    }
    for (const qint64 rowid : lower) {
        db::Statement update = connection->prepare(
            QStringLiteral("UPDATE %1 SET Indexi = ? WHERE rowid = ?").arg(counters), false);
        update.bind(1, counter);
        update.bind(2, rowid);
        update.run();
    }
    if (counted)
        return;
    const QString years = tableOf(index, tables::kTarih);
    bool listed = false;
    {
        db::Statement known = connection->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE Tarih = ?").arg(years), false);
        known.bind(1, year);
        listed = known.next();
    }
    if (!listed) {
        db::Statement insert = connection->prepare(QStringLiteral("INSERT INTO %1 (Tarih) VALUES (?)").arg(years),
                                                   false);
        insert.bind(1, year);
        insert.run();
    }
    // The year's first number, as a draw of a new year records it: the first this folder will draw.
    db::Statement insert = connection->prepare(
        QStringLiteral("INSERT INTO %1 (Tarih, Indexi, Serino) VALUES (?, ?, ?)").arg(counters), false);
    insert.bind(1, year);
    insert.bind(2, counter);
    insert.bind(3, YearlyNumbers::increment(counter));
    insert.run();
}

} // namespace

UsedYearlyNumbers::UsedYearlyNumbers(const QString &terminalNo) : m_digit(QString::number(terminalNo.toInt()))
{
}

void UsedYearlyNumbers::note(const QString &identifier)
{
    if (!identifier.startsWith(m_digit))
        return;
    const QString tail = identifier.mid(m_digit.size());
    if ((tail.size() != 9 && tail.size() != 10) || !allDigits(tail))
        return;
    // The number as its counter wrote it (a year's leading zero lost in the padding), then the count after each of
    // its first digits, for every year the number may belong to.
    const QString number = countOf(tail);
    for (qsizetype digits = 0; digits <= 2 && digits < number.size(); ++digits) {
        const QString count = countOf(number.mid(digits));
        const auto highest = m_highest.find(number.left(digits));
        if (highest == m_highest.end())
            m_highest.insert(number.left(digits), count);
        else if (above(count, *highest))
            *highest = count;
    }
}

const QString *UsedYearlyNumbers::highestAfter(const QString &digits) const
{
    const auto highest = m_highest.constFind(digits);
    return highest == m_highest.cend() ? nullptr : &*highest;
}

void UsedYearlyNumbers::continueIn(const db::Database &index, int currentYear) const
{
    if (m_highest.isEmpty())
        return;
    QStringList years;
    {
        db::Statement counted = index.connection()->prepare(
            QStringLiteral("SELECT DISTINCT Tarih FROM %1").arg(tableOf(index, tables::kMdbindex)), false);
        while (counted.next())
            years << counted.value(0).toString();
    }
    years << QString::number(currentYear);
    const int century = currentYear - currentYear % 100;
    for (auto highest = m_highest.cbegin(); highest != m_highest.cend(); ++highest)
        if (highest.key().size() == 2)
            years << QString::number(century + highest.key().toInt());
    years.removeDuplicates();
    for (const QString &year : std::as_const(years)) {
        // The draw's own prefix: the year's last two characters.
        const QString prefix = year.right(2);
        if (prefix.size() != 2 || !allDigits(prefix))
            continue;
        // A year's counter, padded, loses the prefix's leading zeros ("05" + "12" is 512).
        const QString *highest = highestAfter(stripped(prefix));
        if (highest)
            raise(index, year, prefix + *highest, *highest);
    }
}

} // namespace core
