// The window manager's input side: device events waiting to become messages
// and the timed events of a key script or a test.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace plat {

bool HaveDeviceEvents();
// Turns the oldest device event into its message (or gives it to the key interceptor).
void ConvertNextDeviceEvent();
void ResetInput();

// A timed event: keys and stylus actions at a tick count, screenshots, state
// dumps, quit.
struct ScheduledEvent {
    enum Kind { KeyDown, KeyUp, Tap, StylusDown, StylusMove, StylusUp, Screenshot, State, Quit };
    DWORD at = 0;
    Kind kind = KeyDown;
    UINT vk = 0;
    int x = 0;
    int y = 0;
    std::string path;
};

// Parses a key script (see --help) whose times count from `startTick`.
bool ParseKeyScript(const std::string& text, DWORD startTick, std::vector<ScheduledEvent>* out,
                    std::string* error);
void Schedule(const ScheduledEvent& event);
void ClearSchedule();
// The time of the next scheduled event; false when none is left.
bool NextScheduledTime(DWORD* at);
// Runs the events that are due. Screenshots wait until the loop is idle, so
// they show the screen with every paint done; events after them wait too.
void RunDueScheduledEvents(bool idle);

}  // namespace plat
