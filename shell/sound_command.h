// The main window's Sound command (menu id 1013) and its check mark.
#pragma once

#include "platform/types.h"

class CMainWindow;

// The "Sound" item of the "Options" pop-up.
constexpr UINT kSoundCommand = 1013;

// The Sound command: pauses, inverts the sound manager's mute flag, writes it
// as SND\MUTE and resumes, which starts the sound again unless it is now
// muted.
void RunSoundCommand(CMainWindow* window);
// Marks "Sound" in a pop-up that opens while the sound is not muted (a
// pop-up without the item is left as it is).
void MarkSoundCommand(const CMainWindow* window, HMENU menu);
