// What the world, its view and the layers built on it (the panel, the
// sound) need of the program that owns them, as one table of operations set
// by the owner (the program sets it when it starts; a test sets one of its
// own). Nothing below the application names the main window: it asks the
// host for the current world, the keys, the hour or a setting at the moment
// it needs them, and the host answers from the main window.
//
// The null host, in force until an owner sets another, is what a world
// alone gets: no current world, no keys, no owner window, noon, the world's
// own drawing settings, no fixed guides, no slew, no message line, time
// compression 2.0, every setting at its default, and operations that do
// nothing.
#pragma once

#include "core/settings_defaults.h"
#include "core/wstring.h"
#include "platform/types.h"

class CWorld;
struct FlightHost;

struct WorldHost {
    // The world the program shows, or null.
    CWorld* (*currentWorld)();
    // The owner's nesting pause of the tick and the sound: on = 1 raises
    // it, 0 lowers it.
    void (*suspend)(int on);
    // The owner's top-level window, or null.
    HWND (*ownerWindow)();
    // Restores the situation of that name (also the name of the current
    // situation from then on); selects a scenery by name.
    void (*reloadSituation)(const WCHAR* name);
    void (*selectScenery)(const WCHAR* name);
    // The timed message line, emptied once it has expired; 1 when it is not
    // empty.
    BOOL (*messageLine)(CWString& line);

    // Per-frame inputs of the owner: the per-action key flags (null: no
    // keys) and their latch; the hour of the day; the drawing switches
    // (simple drawing, the middle map), which fall back to the world's own
    // copies when there is no owner; the fixed view buttons; slew mode and
    // its switch; the time compression (2.0 at "1x").
    WORD* (*pressedKeys)();
    void (*latchKeys)();
    float (*hour)();
    INT (*simpleRender)(const CWorld& world);
    INT (*midMap)(const CWorld& world);
    INT (*fixedGuides)();
    INT (*slew)();
    void (*toggleSlew)();
    double (*timeCompression)();

    // Settings, read at the moment they are needed; the setting's default
    // when there is none.
    INT (*readSettingInt)(const CIntSetting& setting);
    CWString (*readSettingString)(const CStringSetting& setting);

    // Situations and crashes: the owner's 3D view (null: none), its hour of
    // the day set (the palette follows), and the crash reload armed (the
    // situation "temp" comes back a while later).
    class CSimView* (*view)();
    void (*setDayHour)(float hour);
    void (*scheduleTempReload)();
};

// The host of the world layers; the null host until one is set.
const WorldHost& GetWorldHost();
// Sets the host (null: the null host again). The table must outlive its use.
void SetWorldHost(const WorldHost* host);
// The null host's table, for owners that fill only some operations.
const WorldHost& NullWorldHost();

// The operations of a flight host that the current world answers: terrain
// height, wind layers, the tow rope, the guns, the user's targets and the
// radio stations with the user's hand-off. The owner copies them into the
// flight host it sets.
void FillFlightHostFromWorld(FlightHost& host);
