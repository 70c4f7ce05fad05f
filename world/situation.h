// Saved situations: "stn\" + name + ".stn" under the program folder.
//
// Until the situation files are read and written, no situation file is ever
// found and none is written: LoadSituation always takes the missing-file
// path, and SaveSituation saves nothing.
#pragma once

#include "core/wstring.h"
#include "platform/types.h"

class CWorld;

// The world that now holds the situation, or 0. A missing file chooses the
// scenery "New York" through the main window (which may replace the current
// world) and returns 0.
CWorld* LoadSituation(const WCHAR* name, CWString& text, CWorld* current);
// 0 when nothing was written.
int SaveSituation(CWorld* world, const WCHAR* name, const WCHAR* text);
