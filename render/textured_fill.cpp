// Textured span fillers, integer members.
//
// STAND-IN, to be replaced by the perspective texture mapping: until then
// every member fills the polygon flat with the part's colour, exactly as the
// real members do when a part has no texels (the colour code used directly
// as the palette index; the bright member's colour arrives as code + 10).
#include "render/paint.h"

int CPaintSurface::FillTextured(const MatrixQ15&, const VectorQ15*, int, int, int, int, int, int,
                                int colour, int, const uint8_t*)
{
    FillFlat(colour);
    return 1;
}

int CPaintSurface::FillTexturedBright(const MatrixQ15&, const VectorQ15*, int, int, int, int, int,
                                      int colour, int, const uint8_t*)
{
    FillFlat(colour);
    return 1;
}

int CPaintSurface::FillTexturedSmooth(const MatrixQ15&, const VectorQ15*, int, int, int, int, int,
                                      int, int colour, int, const uint8_t*)
{
    FillFlat(colour);
    return 1;
}
