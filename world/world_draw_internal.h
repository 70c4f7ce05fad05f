// Helpers shared by the parts of the world drawing.
#pragma once

#include <cstdint>

#include "core/fixed.h"
#include "platform/types.h"

class CSimView;
class CViewCamera;
class CWorld;
struct CTerrainCamera;

// A shift count taken from size bytes, kept within 0..31.
int ClampShift(int shift);
// Halves the three offsets together until each lies within -32768..32768;
// returns the number of halvings.
int HalveToView(int64_t& dx, int64_t& dy, int64_t& dz);
// A world offset turned into view space (horizontal, vertical, depth) and
// brought to the model units of size exponent s.
VectorQ15 ViewPosition(const CViewCamera& camera, int64_t dx, int64_t dy, int64_t dz, int s);
// What the terrain pass needs of the view's camera.
CTerrainCamera TerrainCameraOf(CSimView* view);
// RENDER\SIMPLE of the main window (the world's copy without one).
int MainSimpleRender(const CWorld* world);
// The main window's hour of day (12.0 without one).
float MainHour();
