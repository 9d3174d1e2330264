#pragma once

class QTimer;

namespace net {
class Inet;
}
namespace ui {
class ActiveResize;
}

namespace shell {

// The window's controls that are never seen: the long-press timer, the resizer and the transfer control.
struct ComponentsArea
{
    QTimer *Timer1 = nullptr; // 200 ms: long presses of the exit button and the grids
    ui::ActiveResize *ActiveResize1 = nullptr;
    net::Inet *Inet1 = nullptr;
};

} // namespace shell
