#include "core/base/YearlyNumbers.h"

#include "core/base/ResumeNext.h"
#include "core/base/RowRefresh.h"
#include "platform/db/controls/DataControl.h"
#include "platform/db/database/Database.h"
#include "platform/db/database/Transaction.h"
#include "platform/db/jet/SqlQuote.h"
#include "platform/db/recordsets/Recordset.h"

#include <QScopedValueRollback>

#include <stdexcept>
#include <utility>

namespace core {

YearlyNumbers::YearlyNumbers(db::DataControl &IndexPrimary, db::DataControl &IndexSecondary, Waiting waiting)
    : m_primary(IndexPrimary), m_secondary(IndexSecondary), m_waiting(std::move(waiting))
{
}

void YearlyNumbers::refresh(db::DataControl &data)
{
    BofEof(data, m_drawing ? m_waiting.letEventsRunHoldingInput : m_waiting.letEventsRun);
}

QString YearlyNumbers::increment(const QString &counter)
{
    // Blanks around the counter are ignored as in every number the programs read.
    const QString trimmed = counter.trimmed();
    const QString prefix = trimmed.left(2);
    QString count = trimmed.mid(2);
    const bool digitsOnly = !count.isEmpty() && std::all_of(count.cbegin(), count.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digitsOnly)
        throw std::runtime_error(QStringLiteral("Sayaç sayı değil: %1").arg(counter).toStdString());
    // Decimal increment on the text itself: the count grows without limit and
    // must never pass through a floating-point number.
    while (count.size() > 1 && count.front() == QLatin1Char('0'))
        count.remove(0, 1);
    int i = int(count.size()) - 1;
    for (; i >= 0; --i) {
        if (count[i] == QLatin1Char('9')) {
            count[i] = QLatin1Char('0');
        } else {
            count[i] = QChar(count[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        count.prepend(QLatin1Char('1'));
    return prefix + count;
}

QString digerIdOf(const QString &terminalNo, const QString &yearlyNumber)
{
    return QString::number(terminalNo.toInt()) + yearlyNumber.rightJustified(10, QLatin1Char('0'));
}

QString YearlyNumbers::NextYearlyNumber(const QString &year)
{
    return NextYearlyNumbers(year, 1).front();
}

QStringList YearlyNumbers::NextYearlyNumbers(const QString &year, int count)
{
    if (count < 1)
        throw std::invalid_argument("NextYearlyNumbers: count must be at least 1");
    const QString criterion = QStringLiteral("Tarih=") + db::quote(year);

    // Drawn inside the caller's posting, whose transaction stays open until it commits: the lists refreshed
    // here must not let a tap write into it.
    const QScopedValueRollback drawing(m_drawing, true);
    // The write lock first, then everything read afresh: another tablet may
    // have drawn since these controls were last refreshed.
    db::Database index(m_primary.DatabaseName());
    db::Transaction draw(index, db::Transaction::Mode::Immediate);
    refresh(m_primary);

    std::shared_ptr<db::Recordset> years = m_primary.Recordset();
    years->FindFirst(criterion);
    if (years->NoMatch()) {
        years->AddNew();
        years->setValue(QStringLiteral("Tarih"), year);
        years->Update();
        refresh(m_primary);
        years = m_primary.Recordset();
    }
    // Making the year's row current narrows IndexSecondary to it.
    years->FindFirst(criterion);

    const std::shared_ptr<db::Recordset> counters = m_secondary.Recordset();
    counters->FindFirst(criterion);
    QStringList result;
    result.reserve(count);
    const bool fresh = counters->NoMatch();
    QString last;
    if (fresh) {
        last = year.right(2) + QLatin1Char('1');
        counters->AddNew();
        counters->setValue(QStringLiteral("Serino"), last);
        counters->setValue(QStringLiteral("Tarih"), year);
    } else {
        counters->Edit();
        last = increment(counters->value(QStringLiteral("Indexi")).toString());
    }
    result.append(last);
    while (result.size() < count)
        result.append(last = increment(last));
    counters->setValue(QStringLiteral("Indexi"), last);
    counters->Update();
    draw.commit();

    refresh(m_primary);
    return result;
}

void YearlyNumbers::IndexPrimary_Reposition()
{
    ResumeNext({
        [this] {
            const std::shared_ptr<db::Recordset> years = m_primary.Recordset();
            if (years->RecordCount() != 0) {
                m_secondary.setRecordSource(QStringLiteral("Select * From Mdbindex where Tarih=")
                                            + db::quote(years->value(QStringLiteral("Tarih")).toString()));
            }
        },
        [this] { refresh(m_secondary); },
    });
}

} // namespace core
