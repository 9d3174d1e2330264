#include "shell/CapsLock.h"

#include <QGuiApplication>

#include <dlfcn.h>

// Last: the X11 headers define macros (None, Bool, Status) that Qt's headers must not see.
#include <X11/XKBlib.h>

namespace shell {

namespace {

// libX11 is loaded only when the program runs under X11, so the program needs no X library elsewhere.
struct Xkb
{
    using GetState = Status (*)(Display *, unsigned int, XkbStatePtr);
    using LockModifiers = Bool (*)(Display *, unsigned int, unsigned int, unsigned int);
    using Flush = int (*)(Display *);
    Display *display = nullptr;
    GetState getState = nullptr;
    LockModifiers lockModifiers = nullptr;
    Flush flush = nullptr;

    explicit operator bool() const { return display && getState && lockModifiers && flush; }
};

Xkb xkb()
{
    Xkb found;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return found;
    static void *library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return found;
    found.display = x11->display();
    found.getState = reinterpret_cast<Xkb::GetState>(dlsym(library, "XkbGetState"));
    found.lockModifiers = reinterpret_cast<Xkb::LockModifiers>(dlsym(library, "XkbLockModifiers"));
    found.flush = reinterpret_cast<Xkb::Flush>(dlsym(library, "XFlush"));
    return found;
}

} // namespace

bool CapsLockOn()
{
    const Xkb x = xkb();
    if (!x)
        return false;
    XkbStateRec state{};
    if (x.getState(x.display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state.locked_mods & LockMask) != 0;
}

void SetCapsLock(bool state)
{
    if (CapsLockOn() == state)
        return;
    const Xkb x = xkb();
    if (!x)
        return;
    x.lockModifiers(x.display, XkbUseCoreKbd, LockMask, state ? LockMask : 0);
    x.flush(x.display);
}

} // namespace shell
