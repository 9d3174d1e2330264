#include "core/posting/ReceiptCounter.h"

#include "core/posting/PostingError.h"
#include "platform/io/SettingsStore.h"

#include <algorithm>

namespace sales {

namespace {
const QString kApplication = QStringLiteral("Velmaris Tablet");
const QString kSection = QStringLiteral("Size");
const QString kKey = QStringLiteral("DökNo");

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

QString ReceiptCounter::read()
{
    const QString stored = io::GetSetting(kApplication, kSection, kKey, QStringLiteral("000000"));
    // Blanks around the number, as a hand edit leaves them, are ignored as in every number the programs read.
    const QString counter = stored.trimmed();
    if (!allDigits(counter))
        throw PostingError(QStringLiteral("Fiş numarası okunamadı: %1").arg(stored));
    return counter;
}

QString ReceiptCounter::next(const QString &counter)
{
    // Decimal increment on the digits themselves, so that no length of counter overflows.
    QString count = counter;
    int i = int(count.size()) - 1;
    for (; i >= 0; --i) {
        if (count[i] == u'9') {
            count[i] = u'0';
        } else {
            count[i] = QChar(count[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        count.prepend(u'1');
    while (count.size() > 6 && count.front() == u'0')
        count.remove(0, 1);
    return count.rightJustified(6, u'0');
}

QString ReceiptCounter::take()
{
    const QString number = next(read());
    io::SaveSetting(kApplication, kSection, kKey, number);
    return number;
}

} // namespace sales
