// Saved situations: "stn\" + name + ".stn" under the program folder, a
// snapshot of a flight (scenery and aircraft, the user's flight state, the
// camera, the weather, the hour, an aero-tow in progress, the Ext view's
// angles). The parts and the parse are in world/situation_format.h.
#pragma once

#include "core/datafile.h"
#include "core/wstring.h"
#include "platform/types.h"

class CFileStream;
class CWorld;

// How a load went, for the caller that tells the user.
enum {
    SITUATION_LOADED = 0,
    SITUATION_MISSING = 1,
    SITUATION_REFUSED = 2,
};
struct CSituationStatus {
    int result = SITUATION_LOADED;
    CWString reason;  // why a file was refused
};

// The world that now holds the situation, or 0. A missing file chooses the
// scenery "New York" through the world host (which may replace the current
// world) and returns 0. A file that is refused changes nothing and returns
// 0; a refused "temp" is kept as "stn\temp.bad" so that the next automatic
// save writes a new one.
CWorld* LoadSituation(const WCHAR* name, CWString& text, CWorld* current, CSituationStatus* status = nullptr);
// 1 when the situation file of that name exists.
int SituationExists(const WCHAR* name);
// Writes "stn\<name>.stn.tmp", then moves it over "stn\<name>.stn". 0 when
// anything failed: the old file is kept and the temporary removed.
int SaveSituation(CWorld* world, const WCHAR* name, const WCHAR* text);

// The body of the file. WriteSituation returns 1 when every write went
// through. ReadSituation parses and checks the whole file, the scenery,
// aircraft and tow aircraft named in it included, before it changes
// anything; refused, it returns 0 with the reason in `status`.
int WriteSituation(CWorld* world, CFileStream& stream, const WCHAR* text);
CWorld* ReadSituation(CDataFile& file, CWString& text, CWorld* current, CSituationStatus* status = nullptr);
