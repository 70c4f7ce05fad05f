// The message loop's pieces, for the window manager's own files, the front
// ends, main and the test API.
#pragma once

#include "platform/window.h"

namespace plat {

// Looks for the next message as PeekMessageW does, without the idle work.
bool PeekCore(MSG* msg, HWND filter, UINT lo, UINT hi, bool remove);
// The idle work: title bar, showing the screen, due screenshots.
void Idle();
// Waits for the next thing that can make a message: moves the virtual clock
// to it, or sleeps in the backend on the real clock. On the virtual clock with
// nothing left to wait for, posts WM_QUIT.
void WaitForWork();
// The next tick at which a timer, a scheduled event or the end of the run is due.
bool NextWakeTime(DWORD* at);
// The run ends (WM_QUIT is posted) when the clock reaches `tick` (--seconds).
void SetRunEnd(DWORD tick);
// Called once, when WM_QUIT is first taken from the queue.
void SetQuitObserver(void (*observer)());
// No posted message and no device event waits.
bool QueueEmpty();

}  // namespace plat
