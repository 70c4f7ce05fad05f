// Checks made before a scenery or an aircraft replaces what the user flies:
// the file is read and parsed once without the loaders' fatal path, so a
// file that would end the program is refused with a message instead, and
// the current world, aircraft and settings stay as they are.
#pragma once

#include "platform/types.h"

// 1 when "scenery\<name>.scn" reads and parses; else a message naming the
// file and why, and 0.
BOOL CheckSceneryFile(HWND owner, const WCHAR* name);
// 1 when "aircraft\<name>.air" reads and parses; else a message and 0.
BOOL CheckAircraftFile(HWND owner, const WCHAR* name);
