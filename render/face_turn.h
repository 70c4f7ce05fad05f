// The face scanner's quick turn and projection of the usual part vertices:
// for the view of one mesh drawing, in ranges where the general path's holds
// to 32 bits cannot act, with the screen points of the vertices already met
// in the same drawing kept (neighbouring parts share most of their
// vertices).
#pragma once

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/fixed.h"
#include "platform/types.h"

class CPaintSurface;
class CMeshPart;

// The face scanner's projection of a view-space point (z != 0) for a focal
// length f within 2^20 in double precision, as exact as the 64-bit one (see
// face_turn.cpp): (v f / z truncated, held to +-2^28) plus the centre,
// modulo 2^32.
inline POINT ProjectNarrow(int32_t x, int32_t y, int32_t z, double f, int32_t centreX,
                           int32_t centreY)
{
    const double limit = 1 << 28;
    POINT out;
#if defined(__SSE2__)
    // Both axes at once: minpd and maxpd are the holds below, cvttpd2dq the
    // truncation and paddd the sum modulo 2^32.
    __m128d v = _mm_cvtepi32_pd(_mm_unpacklo_epi32(_mm_cvtsi32_si128(x), _mm_cvtsi32_si128(y)));
    v = _mm_div_pd(_mm_mul_pd(v, _mm_set1_pd(f)), _mm_set1_pd(z));
    v = _mm_max_pd(_mm_min_pd(v, _mm_set1_pd(limit)), _mm_set1_pd(-limit));
    const __m128i screen = _mm_add_epi32(
        _mm_cvttpd_epi32(v), _mm_unpacklo_epi32(_mm_cvtsi32_si128(centreX), _mm_cvtsi32_si128(centreY)));
    out.x = _mm_cvtsi128_si32(screen);
    out.y = _mm_cvtsi128_si32(_mm_shuffle_epi32(screen, 1));
#else
    double sx = static_cast<double>(x) * f / z;
    double sy = static_cast<double>(y) * f / z;
    sx = sx < limit ? sx : limit;
    sx = sx > -limit ? sx : -limit;
    sy = sy < limit ? sy : limit;
    sy = sy > -limit ? sy : -limit;
    out.x = static_cast<LONG>(static_cast<uint32_t>(static_cast<int32_t>(sx)) +
                              static_cast<uint32_t>(centreX));
    out.y = static_cast<LONG>(static_cast<uint32_t>(static_cast<int32_t>(sy)) +
                              static_cast<uint32_t>(centreY));
#endif
    return out;
}

// The matrix and position of one mesh drawing, the projection it was made
// for, and whether they are narrow: every matrix row's absolute sum at most
// 2^16 (a Q15 rotation's stays below 2^15 sqrt 3), the position within
// -2^30..2^30 - 1 on each axis and the focal length within 2^20. The matrix
// must stay as it is while the view is in use.
struct CFaceView {
    const MatrixQ15* matrix;
    int64_t e[9]; // the matrix elements
    INT x, y, z;
    int32_t focal;
    int32_t centreX, centreY;
    uint32_t generation; // names the kept screen points of this view
    bool narrow;
};

CFaceView MakeFaceView(const CPaintSurface* surface, const MatrixQ15& matrix, INT x, INT y, INT z);

// The screen points of the part's first n vertices (offset by o) exactly as
// the face scanner's general path makes them: turned by the matrix, moved
// by the position, z = 0 taken as 1, projected and held to +-2^28 around the
// centre. Returns false, leaving the points to the general path, unless the
// view is narrow, the focal length and the surface's centre are still the
// view's, the offsets lie within -2^27..2^27 - 1 and every vertex plus
// offset within -2^28..2^28 - 1.
bool TurnAndProjectFace(const CPaintSurface* surface, const CFaceView& view, const CMeshPart* part,
                        int n, INT ox, INT oy, INT oz, POINT* out);

// The part's first n vertices (offset by o) turned by the matrix and moved by
// the position, as the face scanner's general path turns them (its holds to
// 32 bits cannot act here). Returns false, leaving them to the general path,
// unless the view is narrow, the offsets lie within -2^27..2^27 - 1 and
// every vertex plus offset within -2^28..2^28 - 1.
bool TurnFacePoints(const CFaceView& view, const CMeshPart* part, int n, INT ox, INT oy, INT oz,
                    VectorQ15* out);
