#include "transfer/rows/RowValues.h"

#include "platform/db/recordsets/Recordset.h"
#include "transfer/failures/FailureCause.h"

#include <QDataStream>
#include <QIODevice>

namespace transfer {

namespace {

// Fixed, so that a claim written by one build is read by another.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr quint32 kMagic = 0x56524331; // "VRC1"

qsizetype indexOf(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

RowValues RowValues::of(const db::Recordset &row)
{
    RowValues values;
    const int count = row.FieldCount();
    values.m_names.reserve(count);
    values.m_values.reserve(count);
    for (int i = 0; i < count; ++i) {
        values.m_names << row.FieldName(i);
        values.m_values << row.value(i);
    }
    return values;
}

QByteArray RowValues::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << m_names << m_values;
    return bytes;
}

RowValues RowValues::fromBytes(const QByteArray &bytes, const QString &where)
{
    // The bytes lie in a file another may have written: the lists are read a value at a time, never made for the
    // count the bytes say (a list of billions), and end where the bytes do.
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    const bool plausible = magic == kMagic;
    RowValues values;
    for (quint32 i = 0; plausible && in.status() == QDataStream::Ok && i < count; ++i) {
        QString name;
        in >> name;
        values.m_names << name;
    }
    quint32 valueCount = 0;
    in >> valueCount;
    for (quint32 i = 0; plausible && valueCount == count && in.status() == QDataStream::Ok && i < count; ++i) {
        QVariant value;
        in >> value;
        values.m_values << value;
    }
    if (!plausible || in.status() != QDataStream::Ok || values.m_names.size() != qsizetype(count)
        || values.m_values.size() != qsizetype(count))
        throw MalformedRow(QStringLiteral("%1: Okunamayan Talep Kaydı").arg(where));
    return values;
}

void RowValues::set(const QString &name, const QVariant &value)
{
    const qsizetype at = indexOf(m_names, name);
    if (at >= 0) {
        m_values[at] = value;
        return;
    }
    m_names << name;
    m_values << value;
}

QVariant RowValues::value(const QString &name) const
{
    const qsizetype at = indexOf(m_names, name);
    return at < 0 ? QVariant() : m_values.at(at);
}

void copyFields(const RowValues &source, db::Recordset &target, CopyMode mode)
{
    copyFields(
        int(source.names().size()), [&](int i) { return source.names().at(i); },
        [&](int i) { return source.values().at(i); }, target, mode);
}

} // namespace transfer
