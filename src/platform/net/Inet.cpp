#include "platform/net/Inet.h"

namespace net {

Inet::Inet(QObject *parent)
    : QObject(parent)
{
}

} // namespace net
