#pragma once

namespace shell {

// The keyboard's Caps Lock, which the on-screen keyboard's case key keeps in step with its own case mode. Only the
// lock state is read and set, through XKB, and only while the program runs under X11; elsewhere (Wayland, the
// offscreen platform of tests) the lock is left alone and reads as off. No key event is ever synthesised.
bool CapsLockOn();
// Sets the lock when it differs from the state asked for; nothing when it already agrees or cannot be reached.
void SetCapsLock(bool state);

} // namespace shell
