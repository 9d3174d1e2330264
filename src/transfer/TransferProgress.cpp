/*
 * Turns a field value into an amount, reading Null or an invalid variant as 0.0.
 */
#include "transfer/TransferProgress.h"

namespace transfer {

double amountOf(const QVariant &value)
{
    return value.isNull() || !value.isValid() ? 0.0 : value.toDouble();
}

} // namespace transfer
