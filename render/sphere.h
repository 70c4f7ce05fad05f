// The sphere rasteriser: a textured, lit sphere drawn as a disc.
//
// DrawSphere1 .. DrawSphere6 differ in the pixel block that one sample paints
// (1 x 1 up to 8 x 4); the caller picks one by the screen radius against
// g_SphereRadiusSteps. The disc's centre is the surface centre plus the
// offset. DrawFlatSphere is the flat-mode form, a plain disc.
#pragma once

#include <cstdint>

class CPaintSurface;

enum {
    // Radii up to 1024 fill 2 x 1024 + 1 offsets.
    kSphereOffsetEntries = 2049,
    kSphereProductTables = 12,
    kSphereProductEntries = 512, // addressed from the middle: -256 .. 255
    kSphereMaxRadius = 1024,
};

// Per pixel offset -r .. r from the disc's centre (index + r) the normal's
// component -255 .. 255; rebuilt by every draw for its radius.
extern int32_t* g_SphereOffsetTable;
// Pole, meridian, cross and light tables, x, y and z each: entry k (from the
// middle) holds k times the component, so that a dot product with a normal
// is three table reads. Rebuilt by every draw.
extern int32_t* g_SphereProductTables[kSphereProductTables];

// The arc-cosine of a Q15 cosine in angle units (32768 to the turn), by the
// 128-entry table: 652 .. 15731.
int32_t AcosLookup(int32_t v);
// Allocates the sphere tables (once; they live until the program ends).
void InitSphereTables();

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
