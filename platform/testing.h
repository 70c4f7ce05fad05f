// What tests use to drive the platform: reset it, move the virtual clock,
// run the message loop, inject keys and stylus taps, find windows, and read
// the screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"
#include "platform/window.h"

namespace plat {

// Everything back to the start: every window and class, timers, the queue,
// focus, capture, input, hooks; the virtual clock at its start. Handles
// given out before stay dead (they are never reused).
void ResetPlatform();

// The virtual clock.
void AdvanceClock(DWORD ms);

// Dispatches every message that waits now (posted, input, paints, due
// timers) without moving the clock. Returns the number dispatched; stops at
// WM_QUIT (left pending) or after `limit` messages.
int RunUntilIdle(int limit = 100000);
// Runs the loop for `ms` of virtual time: messages are dispatched and the
// clock jumps from one due timer or scheduled event to the next. Returns
// false when WM_QUIT arrived (it is taken off the queue; its code in *exitCode).
bool RunFor(DWORD ms, int* exitCode = nullptr);
// A WM_QUIT is waiting.
bool QuitPending(int* exitCode = nullptr);

// Input, as a device would give it (through the key interceptor); the
// events become messages when the loop runs.
void InjectKey(UINT vk, bool down);
void PressKey(UINT vk);  // down and up
void StylusDown(int x, int y);  // screen coordinates
void StylusMove(int x, int y);
void StylusUp(int x, int y);
void Tap(int x, int y);
// A key or tap `delayMs` from now, for loops the test does not run itself
// (modal dialogs): the virtual clock reaches it when the loop idles.
void ScheduleKey(DWORD delayMs, UINT vk, bool down);
void ScheduleTap(DWORD delayMs, int x, int y);

// Windows by title, by class (either may be null) and controls by id.
HWND FindWindowByTitle(const WCHAR* title);
HWND FindWindowByClass(const WCHAR* className);
HWND FindControl(HWND parent, int id);  // searches the whole tree under parent

// The screen: 176 x 220 pixels, 0x00RRGGBB, top row first.
const uint32_t* ScreenPixelsForTest();
uint32_t ScreenPixel(int x, int y);
bool SaveScreenPng(const std::string& path);

// The headless audio device keeps what it plays for plat::CapturedAudio only
// while this is on (off at the start, so a long run's memory stays flat);
// turning it off frees what was kept.
void KeepCapturedAudio(bool on);

// Called after every paint, every ReleaseDC and every UpdateWindow, so a test
// can look at the screen while start-up is still running (before any loop).
void SetScreenUpdateHook(void (*hook)(HWND hwnd, void* ctx), void* ctx);

}  // namespace plat

// GDI (its own lines): reading DIB sections and memory DCs back, declared in
// platform/gdi_testing.h.
#include "platform/gdi_testing.h"

// The shell (its own lines): soft keys, pop-up menus, dialog controls,
// message boxes on the screen and opened documents, declared in
// platform/shell_testing.h.
#include "platform/shell_testing.h"
