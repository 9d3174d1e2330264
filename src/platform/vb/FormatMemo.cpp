#include "platform/vb/FormatMemo.h"

#include "platform/vb/Format.h"

#include <QHashFunctions>

#include <bit>
#include <optional>

namespace vb {

namespace {

// The bits a number is known by, for the types kept whole in 64 bits; nothing for any other value.
std::optional<quint64> numberBits(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return std::bit_cast<quint64>(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return quint64(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong();
    default:
        return std::nullopt;
    }
}

} // namespace

QString FormatMemo::format(const QVariant &value, const QString &format)
{
    const std::optional<quint64> bits = numberBits(value);
    if (!bits)
        return Format(value, format);
    const int type = value.typeId();
    Slot &slot = m_slots[qHashMulti(0, *bits, type, format) % kSlots];
    if (slot.type == type && slot.bits == *bits && slot.format == format)
        return slot.text;
    QString text = Format(value, format);
    slot = {format, type, *bits, text};
    return text;
}

} // namespace vb
