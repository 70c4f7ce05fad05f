// The world drawing's free-standing parts: the depth order of the draw list,
// the ground clip plane of low aircraft, world-space lines and the camera of
// the frame being drawn.
#pragma once

#include "platform/types.h"

class CObject3D;
class CPaintSurface;
class CViewCamera;
class CWorld;

// Camera x, z, y copied before sorting.
extern INT g_SortCamera[3];
// The light factor at the last palette rebuild.
extern double g_LastLightFactor;
// The colour of palette index 247 for the palette builder: red, green, blue
// bytes 208 f, 255 f, 255 f.
extern DWORD g_SkyTint;

// -1, 0 or 1 by distance from g_SortCamera: full 3D distance when neither
// object keeps to the ground (aircraft), else horizontal distance only.
// Not a strict weak ordering across such mixed pairs, so the list is sorted
// by SortDrawList, which never relies on one.
int CompareDrawDistance(CObject3D* const* a, CObject3D* const* b);
// Insertion sort, nearest first, with CompareDrawDistance.
void SortDrawList(CObject3D** list, int count);

// Enables the ground clip plane for an object lower than 8200 (returns 1),
// else disables it (returns 0).
int SetGroundClipPlane(CWorld* world, CObject3D* object, const CViewCamera* camera);
// A world-space line in colour 9.
void DrawLine3D(CPaintSurface* surface, const CViewCamera* camera, INT ax, INT ay, INT az, INT bx, INT by,
                INT bz);

// The camera of the frame being drawn (null outside CWorld::Draw's frames).
const CViewCamera* GetDrawCamera();
