// What a flight model needs of whoever runs it, as one table of operations
// set by its owner (the program sets it when its main window is made; a
// test or a tool sets one of its own). Nothing here names the owner: the
// flight model raises a cue, asks for the terrain height or posts a command,
// and the host decides what that means.
//
// The null host, in force until an owner sets another, is what a flight
// model alone gets: no keys, time compression 2.0 ("1x"), flat terrain at
// height 0, no wind, no stations, no sound (muted), every setting at its
// default, every other operation doing nothing.
#pragma once

#include "core/settings_defaults.h"
#include "core/vecmath.h"
#include "core/wstring.h"
#include "platform/types.h"

class CAirFile;
class CFlightModel;
// A radio station of the world around the aircraft; opaque to the flight
// model, which only hands it back to the host.
class CAtcStation;

// The view a flight model's keys work: the next view mode and the view
// buttons (1 left, 2 right, 3 up, 4 down, 5 zoom in, 6 zoom out, 7 centre).
class CFlightView {
public:
    virtual INT GetViewMode() const = 0;
    virtual void SetViewMode(INT mode) = 0;
    virtual void OnViewButton(int button) = 0;

protected:
    ~CFlightView() = default;
};

// The sound cues of a flight model: loops switched on and off and pitched,
// and single cues.
enum class FlightLoop { Engine, Stall, Flaps, Vario };
enum class FlightCue { Touch, Crash, Gear, Fire, Click, Stall };

struct FlightHost {
    // Per-frame inputs of the owner: the time compression (2.0 at "1x") and
    // the per-action key flags (null: no keys reach the aircraft); latching
    // makes every pressed flag take the value of its held flag.
    double (*timeCompression)();
    WORD* (*pressedKeys)();
    WORD* (*heldKeys)();
    void (*latchKeys)();
    // Posts a message (WM_COMMAND with an id, or a private message) to the
    // owner.
    void (*post)(UINT message, WPARAM wParam);
    // Settings, read at the moment they are needed; the setting's default
    // when there is none.
    INT (*readSettingInt)(const CIntSetting& setting);
    CWString (*readSettingString)(const CStringSetting& setting);

    // The world around the aircraft: the terrain height under (x, z) in
    // world units; wind layer k (0..3) as bottom, top, heading and speed
    // (0 when there is none); the tow rope's release; the guns of a model
    // whose period has passed; the user's targets ("F5" and "next enemy");
    // the station on a frequency and the user's hand-off to it.
    double (*terrainHeight)(INT x, INT z);
    BOOL (*windLayer)(int k, INT& bottom, INT& top, double& heading, double& speed);
    void (*releaseTowRope)();
    // The tow plane's program ends the tow: the world removes the tow plane
    // (after its tick; nothing of it is touched once this returns).
    void (*stopTow)();
    // The pursuit target of the model's aircraft: its position and its
    // flight model's velocity; 0 when it has none or the target has no
    // flight model.
    BOOL (*pursuitTarget)(CFlightModel* model, INT& x, INT& z, CVector3& velocity);
    void (*fireGuns)(CFlightModel* model);
    BOOL (*hasUserTarget)();
    void (*toggleUserTarget)();
    void (*nextEnemy)(BOOL back);
    CAtcStation* (*findStation)(float frequency);
    void (*userHandoff)(CAtcStation* station, CFlightModel* model);

    // Sound: whether it is muted, the loops, their pitch (while they play),
    // single cues, and the samples named by a newly loaded aircraft.
    BOOL (*soundMuted)();
    void (*setLoop)(FlightLoop loop, BOOL on);
    void (*setLoopRate)(FlightLoop loop, INT rate);
    void (*playCue)(FlightCue cue);
    void (*loadSounds)(const CFlightModel* model);

    // The instrument panel: shows a newly loaded aircraft's panel, redraws
    // after a change of the aircraft's controls, turns its page.
    void (*setPanel)(CFlightModel* model, CAirFile* file);
    void (*panelChanged)();
    void (*panelPage)(BOOL back);
};

// The host every flight model uses; the null host until one is set.
const FlightHost& GetFlightHost();
// Sets the host (null: the null host again). The table must outlive its use.
void SetFlightHost(const FlightHost* host);
// The null host's table, for owners that fill only some operations.
const FlightHost& NullFlightHost();

// Forgets the debounce time stamp and the gear-key latch of the pilot
// controls (a fresh run, a test).
void ResetKeyDebounce();
