// Names typed by the user that become a file's name inside a data folder.
#pragma once

#include "platform/types.h"

// 1 when the name can be a file name in a folder of the program: not empty,
// no path separator ('\' or '/'), no drive colon, no "..", no control
// character. Else 0.
BOOL IsValidFileName(const WCHAR* name);
