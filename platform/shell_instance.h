// One running instance per settings store, across processes.
//
// The first instance holds a lock on a file beside the registry file
// (<registry>.lock) and publishes the titles of its top-level windows in
// <registry>.instance. FindWindowW in another process that uses the same
// registry file finds those titles and hands out a handle that stands for
// the running instance's window; SetForegroundWindow of that handle asks the
// instance (through <registry>.front) to bring that window to the front,
// which it does the next time its message loop looks for messages. Runs with
// different registry files never meet.
#pragma once

#include "platform/types.h"

namespace plat {

// Takes part in the protocol (the program does; tests opt in). Off again
// drops the lock.
void UseSingleInstance(bool on);

// Hooks of the window manager: FindWindowW when no window of this process
// matches; SetForegroundWindow of a handle that is not a window here (true
// when it stood for another instance's window); the message loop's polling.
HWND FindInstanceWindow(LPCWSTR className, LPCWSTR title);
bool BringInstanceWindowToFront(HWND hwnd);
void PollInstance();

}  // namespace plat
