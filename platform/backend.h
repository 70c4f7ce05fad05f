// Front ends of the platform: where the screen is shown and input comes
// from. Each is a table of functions, picked by name at start-up.
//
// - "headless": no display; the virtual clock; input only from the key
//   script and from tests.
// - "sdl" (when built with SDL2): a desktop window showing the screen
//   scaled, the keyboard as the keypad, the mouse as the stylus; the real
//   clock paces the run.
//
// The message loop calls poll() whenever it looks for messages, present()
// when it has nothing to do, and wait() to sleep until input arrives or the
// next timer is due (real clock only; on the virtual clock the loop moves the
// clock itself).
#pragma once

#include <string>

#include "platform/types.h"

namespace plat {

struct Options;

struct Backend {
    const char* name;
    // Opens the device; false when it is not available (no display).
    bool (*start)(const Options& options);
    void (*stop)();
    // Moves waiting device input into the platform (QueueKeyEvent, QueueStylusEvent).
    void (*poll)();
    // Sleeps until device input arrives or `ms` pass; `forever` ignores ms.
    void (*wait)(DWORD ms, bool forever);
    // Shows the screen surface.
    void (*present)();
    // The run is paced by the virtual clock.
    bool virtualClock;
};

// The backend of that name, or null when it does not exist in this build.
const Backend* FindBackend(const std::string& name);
// The backend in use (the headless one until another is chosen).
const Backend* ActiveBackend();
void SetActiveBackend(const Backend* backend);

// Device input, as the backends hand it to the window manager. Coordinates
// are screen pixels.
enum class StylusAction { Down, Move, Up };
void QueueKeyEvent(UINT vk, bool down);
void QueueStylusEvent(StylusAction action, int x, int y);

// Writes the screen as PNG; false when the file cannot be written.
bool SaveScreenshot(const std::string& path);

}  // namespace plat
