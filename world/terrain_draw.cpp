// The terrain pass: the ring of ground tiles around the camera, each one of
// the scenery's 64 cell models (or the field model outside the grid), with
// the height map lifting the vertices that lie at height 0.
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "flight/aircraft_objects.h"
#include "flight/flight_model.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/mesh_math.h"
#include "render/paint.h"
#include "render/model.h"
#include "render/quality.h"
#include "shell/main_window.h"
#include "world/object3d.h"
#include "world/terrain.h"
#include "world/world.h"

INT CWorld::GetTerrainHeight(INT x, INT z) const
{
    if (!m_pHeightMap)
        return 0;
    return m_pHeightMap->SampleBilinear(x, z) << 8;
}

namespace {

// The height of a tile vertex at height 0: the height map's nearest sample
// under the vertex, turned by the tile's rotation and placed at its origin.
inline INT LiftedHeight(const CTileContext& tile, const CHeightMap& map, INT x, INT z)
{
    VectorQ15 p;
    TransformVectorQ15T(p, tile.matrix, x, 0, z);
    return map.SampleNearestCached(tile.x + (p.x << 8), tile.z + (p.z << 8));
}

}  // namespace

INT CWorld::TileVertexHeight(void* context, INT x, INT y, INT z)
{
    if (y != 0)
        return y;
    const CTileContext* tile = static_cast<const CTileContext*>(context);
    if (!tile || !tile->world || !tile->world->m_pHeightMap)
        return 0;
    const CHeightMap& map = *tile->world->m_pHeightMap;
    map.PrepareSampleCache();
    return LiftedHeight(*tile, map, x, z);
}

int CWorld::FilterTerrainPart(CMesh*, int, INT*, void* context, CMeshPart** part)
{
    const CTileContext* tile = static_cast<const CTileContext*>(context);
    if (!tile || !tile->world || !tile->world->m_pHeightMap || !part || !*part)
        return 1;
    const CMeshPart& source = **part;
    const int n = source.m_nVertexCount < (int)MESH_MAX_VERTICES ? (int)source.m_nVertexCount : (int)MESH_MAX_VERTICES;
    // A part with no vertex at height 0 is drawn as it stands.
    bool lifts = source.m_RefPoint.y == 0;
    for (int i = 0; i < n && !lifts; ++i)
        lifts = source.m_Vertices[i].y == 0;
    for (int k = 0; k < 3 && !lifts; ++k)
        lifts = source.m_Plane[k].y == 0;
    if (!lifts)
        return 1;
    const CHeightMap& map = *tile->world->m_pHeightMap;
    if (!tile->samplesPrepared)
        map.PrepareSampleCache();
    // One shared scratch part: the drawer consumes it before it asks for
    // the next part.
    static CMeshPart s_Scratch;
    s_Scratch = source;
    for (int i = 0; i < n; ++i) {
        CMeshVertex& v = s_Scratch.m_Vertices[i];
        if (v.y == 0)
            v.y = LiftedHeight(*tile, map, v.x, v.z);
    }
    for (CMeshVertex& v : s_Scratch.m_Plane)
        if (v.y == 0)
            v.y = LiftedHeight(*tile, map, v.x, v.z);
    if (s_Scratch.m_RefPoint.y == 0)
        s_Scratch.m_RefPoint.y = LiftedHeight(*tile, map, s_Scratch.m_RefPoint.x, s_Scratch.m_RefPoint.z);
    *part = &s_Scratch;
    return 1;
}

int CWorld::SelectTile(INT X, INT Z, CMesh** mesh, CModel** model, int* rotation, INT* column, INT* row) const
{
    *mesh = nullptr;
    *model = nullptr;
    *rotation = 0;
    const int halfColumns = m_nColumns / 2, halfRows = m_nRows / 2;
    if (m_pGroundGrid && m_nColumns > 0 && m_nRows > 0 && -halfColumns < X && X < halfColumns && -halfRows < Z &&
        Z < halfRows) {
        const int c = (X + halfColumns) & (m_nColumns - 1);
        const int r = (Z + halfRows) & (m_nRows - 1);
        if (column)
            *column = c;
        if (row)
            *row = r;
        const BYTE cell = m_pGroundGrid[(size_t)r * (size_t)m_nColumns + (size_t)c];
        const int type = cell & 63;
        if (m_TileMeshes[type] && m_TileModels[type]) {
            *mesh = m_TileMeshes[type];
            *model = m_TileModels[type];
            *rotation = cell >> 6;
            return 1;
        }
    }
    // Outside the grid, and for cell types without a model: the field.
    if (g_FieldModel && g_FieldModel->m_pMesh) {
        *mesh = g_FieldModel->m_pMesh;
        *model = g_FieldModel;
    }
    return 0;
}

INT TileIndexAt(INT v)
{
    const int64_t s = (int64_t)v + TILE_HALF;
    const int64_t q = s / TILE_SIZE;
    return (INT)(s % TILE_SIZE < 0 ? q - 1 : q);
}

namespace {

// The bounds of a tile mesh's vertices (model units), found once per world.
// null when the mesh has parts the box does not describe: spheres,
// billboards and dots reach past their vertices, and joints move parts.
const CWorld::CTileBounds* TileBoundsOf(std::vector<CWorld::CTileBounds>& known, const CMesh* mesh)
{
    for (const CWorld::CTileBounds& b : known)
        if (b.mesh == mesh)
            return b.lo[0] <= b.hi[0] ? &b : nullptr;
    CWorld::CTileBounds b{mesh, {INT32_MAX, INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN, INT32_MIN}};
    bool boxed = mesh->m_nJoints == 0;
    for (int i = 0; i < mesh->m_nParts && boxed; ++i) {
        const CMeshPart& part = mesh->m_pParts[i];
        if (part.m_nType != MESH_PART_FLAT && part.m_nType != MESH_PART_TEXTURED &&
            part.m_nType != MESH_PART_POLYLINE) {
            boxed = false;
            break;
        }
        const int n = std::min<int>(part.m_nVertexCount, MESH_MAX_VERTICES);
        for (int k = 0; k < n; ++k) {
            const INT v[3] = {part.m_Vertices[k].x, part.m_Vertices[k].y, part.m_Vertices[k].z};
            for (int a = 0; a < 3; ++a) {
                b.lo[a] = std::min(b.lo[a], v[a]);
                b.hi[a] = std::max(b.hi[a], v[a]);
            }
        }
    }
    if (!boxed || b.lo[0] > b.hi[0]) {
        b.lo[0] = 1;
        b.hi[0] = 0;
    }
    known.push_back(b);
    const CWorld::CTileBounds& stored = known.back();
    return stored.lo[0] <= stored.hi[0] ? &stored : nullptr;
}

// Is the box, turned by the matrix and placed at the view position, wholly
// outside one side of the view pyramid? Then nothing of the tile reaches
// the surface and its draw is skipped. The pyramid's sides pass through
// the eye and the surface's edges, widened by a few pixels for rounding;
// a corner behind the eye is tested against the same planes, so the test
// holds for tiles around the eye as well.
bool BoxOutOfSight(const CPaintSurface& surface, const MatrixQ15& matrix, const VectorQ15& at, const INT lo[3],
                   const INT hi[3])
{
    const int64_t f = g_FocalLength;
    if (f <= 0)
        return false;
    const int64_t margin = 4;
    const int64_t left = surface.centreX + margin, right = surface.width - surface.centreX + margin;
    const int64_t top = surface.centreY + margin, bottom = surface.height - surface.centreY + margin;
    unsigned outside = 0xF;  // a bit per side: every corner so far beyond it
    for (int c = 0; c < 8 && outside; ++c) {
        const VectorQ15 p = Rotate64(matrix, (c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1],
                                     (c & 4) ? hi[2] : lo[2]);
        const int64_t x = (int64_t)p.x + at.x, y = (int64_t)p.y + at.y, z = (int64_t)p.z + at.z;
        unsigned beyond = 0;
        if (x * f + left * z < 0)
            beyond |= 1;
        if (right * z - x * f < 0)
            beyond |= 2;
        if (y * f + top * z < 0)
            beyond |= 4;
        if (bottom * z - y * f < 0)
            beyond |= 8;
        outside &= beyond;
    }
    return outside != 0;
}

// Texture variant by squared tile distance.
int VariantFor(int d)
{
    if (d <= 5)
        return 0;
    if (d <= 10)
        return 1;
    if (d <= 32)
        return 2;
    return 3;
}

}  // namespace

void CWorld::DrawTerrainTiles(const CTerrainCamera& camera, INT height, CMesh* mesh)
{
    if (!m_pGroundGrid || !camera.surface)
        return;
    // The ring is centred on the tile under the camera. Tiles are drawn
    // around their origins, so that is the nearest origin on each axis (a
    // truncating division of the coordinate less or plus half a tile would
    // put the ring up to a tile and a half beside the camera).
    const INT tx = TileIndexAt(camera.x);
    const INT tz = TileIndexAt(camera.z);
    INT range = m_nTerrainRange;
    if (range < 1)
        range = 1;
    if (range > 7)
        range = 7;
    m_nTerrainRange = range;
    if (m_bMapView) {
        if (camera.y > 20000000)
            return;
        range = 8;
    }
    const int savedQuality = GetRenderQuality();
    const INT savedMode = g_RenderMode;
    // The main window's settings; the world's own copies serve without one.
    const int simple = g_pMainWindow ? g_pMainWindow->m_bSimpleRender : m_bSimpleRender;
    const int midMap = g_pMainWindow ? g_pMainWindow->m_nMidMap : m_bMidMap;
    if (simple) {
        if (mesh)
            return;
        g_RenderMode = 1;
    }
    auto drawTile = [&](int dx, int dz) {
        if (std::abs(dx) > range || std::abs(dz) > range)
            return;
        const INT X = tx + dx, Z = tz + dz;
        g_TextureVariant = (midMap && !m_bMapView) ? VariantFor(dx * dx + dz * dz) : 0;

        CMesh* tileMesh = mesh;
        CModel* tileModel = nullptr;
        int rotation = 0;
        bool gridCell = false;
        CTileContext context{};
        if (!mesh) {
            gridCell = SelectTile(X, Z, &tileMesh, &tileModel, &rotation, &context.column, &context.row);
            if (!tileMesh) {
                g_TextureVariant = 0;
                return;
            }
        }
        const MatrixQ15& rot = TileRotationMatrix(rotation);
        if (dx == 0 && dz == 0) {
            if (gridCell && tileModel)
                TransformVectorQ15(m_TerrainNormal, rot, tileModel->m_FixedLight[0], tileModel->m_FixedLight[1],
                                   tileModel->m_FixedLight[2]);
            else
                m_TerrainNormal = {0, 0, 0};
        }
        MatrixQ15 r2;
        MultiplyMatrixQ15T(r2, rot, camera.rotation);
        const int64_t ox = (int64_t)X * TILE_SIZE, oy = height, oz = (int64_t)Z * TILE_SIZE;
        int64_t ex = ox - camera.x, ey = oy - camera.y, ez = oz - camera.z;
        int n = 0;
        while (ex < -32768 || ex > 32768 || ey < -32768 || ey > 32768 || ez < -32768 || ez > 32768) {
            ex /= 2;
            ey /= 2;
            ez /= 2;
            ++n;
        }
        VectorQ15 view;
        TransformVectorQ15(view, camera.view, (INT)ex, (INT)ey, (INT)ez);
        const int shift = n - 8;
        auto scale = [shift](INT v) -> INT {
            return shift >= 0 ? (INT)((int64_t)v << shift) : (v >> -shift);
        };
        view = {scale(view.x), scale(view.y), scale(view.z)};
        g_ModelShift = 0;

        context.rotation = rotation;
        context.world = this;
        context.matrix = rot;
        context.x = (INT)ox;
        context.y = (INT)oy;
        context.z = (INT)oz;

        if (!mesh && tileMesh->m_nParts > 1 && m_pUserAircraft && m_pUserFlightModel) {
            const INT ux = (INT)((m_pUserAircraft->m_x - ox) >> 8);
            const INT uy = (INT)((m_pUserAircraft->m_y - oy) >> 8);
            const INT uz = (INT)((m_pUserAircraft->m_z - oz) >> 8);
            if (std::abs(ux) < 2032 && std::abs(uy) < 2032 && std::abs(uz) < 2032) {
                VectorQ15 e;
                TransformVectorQ15(e, rot, ux, uy, uz);
                int above = 0, below = 0;
                if (tileMesh->ContainsPoint(e.x, e.y, e.z, 0, &above, &below))
                    m_pUserFlightModel->Crash(2.0);
            }
        }
        const bool lit = mesh ? true : (tileModel && tileModel->m_bLit);
        if (m_bCoarseTexture && lit)
            SetRenderQuality(500);
        if (m_pHeightMap) {
            // The height map stays as it is through the tile's draw: its
            // sample cache is checked once here rather than for every part.
            m_pHeightMap->PrepareSampleCache();
            context.samplesPrepared = true;
        }
        if (const CTileBounds* bounds = TileBoundsOf(m_TileBounds, tileMesh)) {
            // The height map lifts ground vertices from 0 to its own range.
            INT lo[3] = {bounds->lo[0], bounds->lo[1], bounds->lo[2]};
            INT hi[3] = {bounds->hi[0], bounds->hi[1], bounds->hi[2]};
            if (m_pHeightMap && !mesh) {
                const INT a = m_pHeightMap->HeightFromIndex(0), b = m_pHeightMap->HeightFromIndex(255);
                lo[1] = std::min({lo[1], a, b, 0});
                hi[1] = std::max({hi[1], a, b, 0});
            }
            if (BoxOutOfSight(*camera.surface, r2, view, lo, hi)) {
                SetRenderQuality(savedQuality);
                g_TextureVariant = 0;
                return;
            }
        }
        tileMesh->Draw(camera.surface, r2, view.x, view.y, view.z, FilterTerrainPart, &context);
        SetRenderQuality(savedQuality);
        g_TextureVariant = 0;
    };

    if (m_bMapView) {
        for (int dx = -8; dx <= 8; ++dx)
            for (int dz = -8; dz <= 8; ++dz)
                drawTile(dx, dz);
    } else {
        for (int k = 0; k <= 7; ++k)
            for (int dx = -k; dx <= k; ++dx)
                for (int dz = -k; dz <= k; ++dz)
                    if (std::max(std::abs(dx), std::abs(dz)) == k)
                        drawTile(dx, dz);
    }
    g_RenderMode = savedMode;
}
