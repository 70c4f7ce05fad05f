// The sphere rasteriser: a textured, lit sphere drawn as a disc.
//
// DrawSphere1 .. DrawSphere6 differ in the pixel block that one sample paints
// (1 x 1 up to 8 x 4); the caller picks one by the screen radius against
// g_SphereRadiusSteps. The disc's centre is the surface centre plus the
// offset. DrawFlatSphere is the flat-mode form, a plain disc.
#pragma once

#include <cstdint>

class CPaintSurface;

// Screen-radius limits of the caller's choice: dot, DrawSphere1 .. 5; above
// the last one DrawSphere6.
extern const int32_t g_SphereRadiusSteps[6];

void DrawSphere1(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                 int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                 int detailShift, const uint8_t* texture);
void DrawSphere2(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                 int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                 int detailShift, const uint8_t* texture);
void DrawSphere3(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                 int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                 int detailShift, const uint8_t* texture);
void DrawSphere4(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                 int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                 int detailShift, const uint8_t* texture);
void DrawSphere5(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                 int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                 int detailShift, const uint8_t* texture);
void DrawSphere6(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                 int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                 int detailShift, const uint8_t* texture);
void DrawFlatSphere(CPaintSurface* surface, int poleX, int poleY, int poleZ, int meridianX,
                    int meridianY, int meridianZ, int radius, int offsetX, int offsetY,
                    int colour);
