// Messages to the user from the string table.
#pragma once

#include "core/memory.h"
#include "platform/types.h"

// Shows the string-table text id in a message box titled "Aerivo" with the
// given box type (16 = hand icon); returns the button pressed. The third
// argument is not used.
int ShowMessage(UINT id, UINT type, int unused);
