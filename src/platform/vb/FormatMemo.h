#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace vb {

// Remembers what Format made of recent numbers: a grid formats every number it paints at every repaint, mostly the
// same balances and prices it painted before. Format depends on the value and the format text alone (the regional
// rules are fixed), so a remembered text is exactly what Format would make again. Only numbers are remembered, by
// their type and bits; any other value is formatted as it comes. A bounded table: a newer number takes the place of
// an older one that falls in the same slot.
class FormatMemo
{
public:
    QString format(const QVariant &value, const QString &format);

private:
    struct Slot
    {
        QString format;
        int type = -1; // the value's type; -1 for an empty slot
        quint64 bits = 0;
        QString text;
    };
    static constexpr std::size_t kSlots = 512;
    std::array<Slot, kSlots> m_slots;
};

} // namespace vb
