// The sky pass of the world drawing: the light level the palette must have,
// the terrain, the cloud deck, the sky painters, the stars and the big ground
// disc, drawn last so that they only fill what the objects left uncovered.
#include <cmath>

#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "render/paint.h"
#include "render/palette.h"
#include "world/sim_view.h"
#include "world/world.h"
#include "world/world_draw.h"
#include "world/world_draw_internal.h"
#include "world/world_host.h"

namespace {

// Palette light levels: inside a cloud or an overcast, under an overcast,
// in the clear.
constexpr double kLightInside = 0.1;
constexpr double kLightUnderOvercast = 0.4;
constexpr double kLightClear = 1.0;
// Altitude values (tens of feet) of the sky pass.
constexpr INT kHazeAltitude = 3200;
// Compared with y / 1600, so this limit lies at y = 7,200,000 and the haze altitude at y =
// 5,120,000.
constexpr INT kHighAltitude = 4500;
constexpr int kStarColour = 220;
// Rotated stars at or below this depth are skipped, which also keeps the divisor of the star
// projection positive.
constexpr INT kStarMinDepth = 14000;

}  // namespace

int MainSimpleRender(const CWorld* world)
{
    return GetWorldHost().simpleRender(*world);
}

// The null host's 12.0 counts as day in the star test of DrawSky.
float MainHour()
{
    return GetWorldHost().hour();
}

// The result points at the view's surface, so it must not outlive the view.
CTerrainCamera TerrainCameraOf(CSimView* view)
{
    const CViewCamera& c = view->m_Camera;
    return CTerrainCamera{&view->m_Surface, c.m_x, c.m_y, c.m_z, c.m_Matrix, c.m_Matrix};
}

// Full light up to y = 6,400,000, then a linear fall held at 0.1: y = 9,600,000 gives 1 -
// 3,200,000 * 1.875e-7 = 0.4, and from about y = 11,200,000 the limit applies.
double CWorld::GetLightFactor(const CViewCamera& camera) const
{
    const double y = camera.m_y;
    if (y <= 6400000.0)
        return 1.0;
    const double f = 1.0 - (y - 6.4e6) * 1.875e-7;
    return f > 0.1 ? f : 0.1;
}

// The palette is remade before the view's DIB; with a null view only the palette changes.
void CWorld::ApplyLightLevel(CSimView* view, double level)
{
    g_LightLevel = level;
    CreateSurfacePalette(static_cast<float>(g_PaletteBrightness), g_PaletteContrast, level);
    if (view)
        view->m_Surface.RecreateDib();
}

// Returns 0 as soon as the light level had to change, before anything is drawn, and 1 otherwise,
// also in map view where nothing is painted.
int CWorld::DrawSky(CSimView* view, INT inside, INT y, INT ceiling, INT floor)
{
    CPaintSurface& surface = view->m_Surface;
    const CViewCamera& c = view->m_Camera;
    const INT h = y / 1600;
    INT below = IsBelowFirstOvercast(y);
    INT floorFlag;
    // Above the haze altitude the caller's flags are overruled: the floor deck is forced on, and
    // neither the plain cloud fill nor the ground tiles can be chosen.
    if (h > kHazeAltitude) {
        floorFlag = 1;
        below = 0;
        inside = 0;
    } else {
        floorFlag = floor;
    }
    if (m_bMapView)
        return 1;
    if (inside) {
        // The comparison is exact, so the level in force must be this very constant or the call
        // ends in another palette change.
        if (g_PaletteLightLevel != kLightInside) {
            ApplyLightLevel(view, kLightInside);
            return 0;
        }
        surface.FillBackground(11);
        return 1;
    }
    if (ceiling != 0) {
        if (g_PaletteLightLevel != kLightUnderOvercast) {
            ApplyLightLevel(view, kLightUnderOvercast);
            return 0;
        }
        m_nTerrainRange = 3;
    } else {
        if (g_PaletteLightLevel != kLightClear) {
            ApplyLightLevel(view, kLightClear);
            return 0;
        }
        m_nTerrainRange = m_nRenderFar;
    }

    const CTerrainCamera terrain = TerrainCameraOf(view);
    // A ceiling and a floor deck can both be drawn in one call, but ground tiles and the floor
    // deck exclude each other.
    if (floorFlag == 0 && below == 1)
        DrawTerrainTiles(terrain, 0, nullptr);
    if (ceiling != 0)
        DrawTerrainTiles(terrain, ceiling, m_pOvercastMesh);
    if (floorFlag != 0 && h < kHighAltitude)
        DrawTerrainTiles(terrain, floorFlag, m_pOvercastMesh);

    const int simple = MainSimpleRender(this);
    const int32_t* sky = c.m_Transposed.m;
    if (ceiling != 0) {
        if (simple)
            surface.FillSkySimple(sky, 11, 13);
        else if (m_pOvercastBand)
            surface.FillSky(sky, m_pOvercastBand, 11, 11);
    } else {
        if (simple)
            surface.FillSkySimple(sky, 247, floorFlag ? 11 : 13);
        else if (m_pClearBand)
            surface.FillSky(sky, m_pClearBand, 247, 19);
    }

    const float hour = MainHour();
    const bool day = hour >= 8.0f && hour < 21.0f;
    // Stars are left out only from 8:00 up to 21:00 while the light factor is at least 0.4, so by
    // day they appear above about y = 9,600,000.
    if (!(day && GetLightFactor(c) >= 0.4)) {
        const INT* d = c.DepthRow();
        const INT* v = c.VerticalRow();
        const INT* r = c.HorizontalRow();
        for (int i = 0; i < m_Stars.GetSize(); ++i) {
            const VectorQ15& s = m_Stars[i];
            const INT depth = ((d[0] * s.x) >> 15) + ((d[1] * s.y) >> 15) + ((d[2] * s.z) >> 15);
            if (depth <= kStarMinDepth)
                continue;
            const INT hx = ((r[0] * s.x) >> 15) + ((r[1] * s.y) >> 15) + ((r[2] * s.z) >> 15);
            const INT vy = ((v[0] * s.x) >> 15) + ((v[1] * s.y) >> 15) + ((v[2] * s.z) >> 15);
            // The product is widened to 64 bits before the division. With a focal length of 500,
            // hx = 7000 and depth = 28000 the star lands 125 pixels from the centre.
            const INT sx = (INT)((int64_t)g_FocalLength * hx / depth) + surface.centreX;
            const INT sy = (INT)((int64_t)g_FocalLength * vy / depth) + surface.centreY;
            // The bounds tests come first so that no pixel outside the surface is looked up;
            // IsPixelFree takes the row before the column.
            if (sx >= 0 && sx < surface.width && sy >= 0 && sy < surface.height && surface.IsPixelFree(sy, sx))
                surface.Row(sy)[sx] = kStarColour;
        }
    }
    DrawBigGround(view, inside, y, ceiling, floorFlag);
    return 1;
}

// Gets the flags as DrawSky adjusted them, so between the haze and the high altitude floor is 1
// and model 0 is chosen.
void CWorld::DrawBigGround(CSimView* view, INT inside, INT y, INT, INT floor)
{
    if (m_bMapView || inside)
        return;
    const double h = y / 1600;
    CModel* model;
    // y was divided as an integer, so the third model starts at y = 7,201,600, where the quotient
    // reaches 4501.
    if (h > kHighAltitude)
        model = m_pBigGround[2];
    else if (floor == 0 && IsBelowFirstOvercast(y) == 1)
        model = m_pBigGround[1];
    else
        model = m_pBigGround[0];
    if (model && model->m_pMesh)
        model->m_pMesh->Draw(&view->m_Surface, view->m_Camera.m_Matrix, 0, 0, 0, nullptr, nullptr);
}
