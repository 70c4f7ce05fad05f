// Clipping of model faces and 3D segments: the ground plane that cuts away
// what lies below the ground, the widened view pyramid of the near-object
// scanner, and the frustum clip of the world's line drawing.
#pragma once

#include <cstdint>

#include "core/fixed.h"
#include "platform/types.h"

class CPaintSurface;

// A plane in view orientation: normal Q15, signed distance in Q15 x drawing
// units. A point p (object-relative, turned into view orientation, not yet
// translated) stays when n . p + distance > 0.
struct CClipPlane {
    INT enabled;
    INT normal[3];
    int64_t distance;
};

// Set by the world per object while the object is low; disabled otherwise.
extern CClipPlane g_GroundClipPlane;

enum {
    // Room of the scratch point lists: a 16-vertex face gains at most one
    // point per clipping plane (21), and the lists hold a few more.
    kClipListCapacity = 26,
};

// n . p + distance > 0, computed without 64-bit products: the point is moved
// along the normal's largest component by distance / that component. A zero
// normal keeps every point.
int IsPointAbovePlane(const CClipPlane* plane, INT x, INT y, INT z);

// Cuts the closed polygon by the plane; the part above it replaces the
// points. normals, when given, are cut alongside (interpolated the same
// way). The result never exceeds kClipListCapacity points.
void ClipPolygonToPlane(VectorQ15* points, int* count, const CClipPlane* plane,
                        VectorQ15* normals = nullptr);

// Moves a and b onto the view pyramid of the surface; 0 when nothing of the
// segment is visible.
int ClipSegmentToFrustum(const CPaintSurface* surface, VectorQ15* a, VectorQ15* b);
