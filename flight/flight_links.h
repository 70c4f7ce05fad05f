// The flight model's calls into the rest of the program: the current world,
// the main window's keys and time compression, the sound cues, the panel and
// the view. Each is harmless when its partner does not exist (no main
// window, no world), as in the headless tests of the physics.
#pragma once

#include "platform/types.h"

class CAirFile;
class CFlightModel;
class CObject3D;
class CSimView;
class CWorld;

// The current world, or null.
CWorld* FlightWorld();
// Terrain height under (x, z) in world units; 0 with no world.
double WorldTerrainHeight(INT x, INT z);
// A terrain of its own for flying without a world (tests, tools); null
// goes back to the current world's.
using TerrainHeightSource = double (*)(INT x, INT z);
void SetTerrainHeightSource(TerrainHeightSource source);
// The world's rope release (key, carried aircraft, engine cut-off).
void WorldReleaseTowRope();
// Fires the flight model's guns whose period has passed.
void WorldFireGuns(CFlightModel* model);
// Wind layer k of the current world (bottom, top, heading, speed); 0 when
// there is no world.
BOOL WorldWindLayer(int k, INT& bottom, INT& top, double& heading, double& speed);
// Whether the world has a target for the user ("F5" acts only then).
BOOL FlightWorldHasUserTarget();
// "F5": switches the world's user aircraft between the user object and its
// target, when there is a target.
void WorldToggleUserTarget();
// "Next enemy": the user object's next target.
void WorldNextEnemy(BOOL back);

// Forgets the debounce time stamp and the gear-key latch of the pilot
// controls (a fresh run, a test).
void ResetKeyDebounce();

// The main window's time compression: 2.0 at "1x" (also with no window).
double MainTimeCompression();
// The main window's per-action key flags; null with no main window.
WORD* MainPressedKeys();
WORD* MainHeldKeys();
void MainLatchKeys();
// Posts a message (WM_COMMAND with an id, or a private message) to the main
// window.
void MainPost(UINT message, WPARAM wParam);

// Sound: the mute setting and the cues of the user aircraft.
BOOL SoundMuted();
void SoundStallLoop(BOOL on);
void SoundFlapsLoop(BOOL on);
void SoundVarioLoop(BOOL on);
void SoundEngineLoop(BOOL on);
void SoundPlayTouch();
void SoundPlayCrash();
void SoundPlayGear();
void SoundPlayFire();
// The pitch of the engine and variometer loops, when they play.
void SoundEngineRate(INT rate);
void SoundVarioRate(INT rate);
void SoundLoadAircraftSounds(const CFlightModel* model);

// Panel: shows the loaded aircraft's panel; redraws after a control change;
// pages.
void PanelSetPanel(CFlightModel* model, CAirFile* file);
void PanelStateChanged();
void PanelNextPage(BOOL back);

// View: the camera's view mode and its buttons.
INT ViewGetMode(CSimView* view);
void ViewSetMode(CSimView* view, INT mode);
void ViewButton(CSimView* view, INT button);
