// Names that become parts of paths (a situation, a scenery, an aircraft, a
// tow plane): a name from a file, a setting or a dialog must name one file
// in its folder, never a path of its own.
#pragma once

#include "platform/types.h"

// 1 when the name is not empty and holds no '\' or '/', no "..", no ':' and
// no control character (below 32, or 127).
int IsSafeFileName(const WCHAR* name);
