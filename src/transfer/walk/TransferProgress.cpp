#include "transfer/walk/TransferProgress.h"

#include "transfer/failures/FailureCause.h"

namespace transfer {

double amountOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    // A number column can hold a text another program wrote: blank is no amount; anything else that is not a
    // number makes the row malformed rather than an amount of 0.
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        throw MalformedRow(QStringLiteral("Tutar Yerinde Sayı Olmayan Değer ('%1')").arg(value.toString()));
    return number;
}

} // namespace transfer
