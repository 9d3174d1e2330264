#include "transfer/rows/RowValues.h"

#include "platform/db/Recordset.h"

#include <QDataStream>
#include <QIODevice>

#include <stdexcept>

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

RowValues RowValues::fromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    RowValues values;
    in >> magic >> values.m_names >> values.m_values;
    if (magic != kMagic || in.status() != QDataStream::Ok || values.m_names.size() != values.m_values.size())
        throw std::runtime_error("a claimed row that cannot be read");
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
