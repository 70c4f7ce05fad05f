// The terrain pass: the ring of ground tiles around the camera, each one of
// the scenery's 64 cell models (or the field model outside the grid), with
// the height map lifting the vertices that lie at height 0.
#include <cstdint>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>

#include "flight/flight_model.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/mesh_math.h"
#include "render/model.h"
#include "render/paint.h"
#include "render/quality.h"
#include "world/aircraft_objects.h"
#include "world/object3d.h"
#include "world/terrain.h"
#include "world/world.h"
#include "world/world_host.h"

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

namespace {

// Does the part have a vertex, texture-plane point or reference point at
// height 0?
bool PartLifts(const CMeshPart& source)
{
    const int n = source.m_nVertexCount < (int)MESH_MAX_VERTICES ? (int)source.m_nVertexCount : (int)MESH_MAX_VERTICES;
    bool lifts = source.m_RefPoint.y == 0;
    for (int i = 0; i < n && !lifts; ++i)
        lifts = source.m_Vertices[i].y == 0;
    for (int k = 0; k < 3 && !lifts; ++k)
        lifts = source.m_Plane[k].y == 0;
    return lifts;
}

// The part with every point at height 0 lifted onto the height map.
void LiftPart(const CTileContext& tile, const CHeightMap& map, const CMeshPart& source, CMeshPart& out)
{
    if (!tile.samplesPrepared)
        map.PrepareSampleCache();
    const int n = source.m_nVertexCount < (int)MESH_MAX_VERTICES ? (int)source.m_nVertexCount : (int)MESH_MAX_VERTICES;
    out = source;
    for (int i = 0; i < n; ++i) {
        CMeshVertex& v = out.m_Vertices[i];
        if (v.y == 0)
            v.y = LiftedHeight(tile, map, v.x, v.z);
    }
    for (CMeshVertex& v : out.m_Plane)
        if (v.y == 0)
            v.y = LiftedHeight(tile, map, v.x, v.z);
    if (out.m_RefPoint.y == 0)
        out.m_RefPoint.y = LiftedHeight(tile, map, out.m_RefPoint.x, out.m_RefPoint.z);
}

// The filter's way for a part not kept yet, or not of a kept tile: a part
// of a kept tile is lifted into its kept copy the first time it is asked
// for; any other part that lifts is lifted into one shared scratch part,
// which the drawer consumes before it asks for the next part.
[[gnu::noinline]] int LiftTerrainPart(const CTileContext& tile, int partIndex, CMeshPart** part)
{
    if (!tile.world || !tile.world->m_pHeightMap || !part || !*part)
        return 1;
    const CHeightMap& map = *tile.world->m_pHeightMap;
    const CMeshPart& source = **part;
    CTerrainLifts::Tile* kept = tile.lifted;
    const bool keep = kept && (unsigned)partIndex < kept->count && *part == kept->source + partIndex;
    // A part with no vertex at height 0 is drawn as it stands.
    if (!PartLifts(source)) {
        if (keep)
            kept->drawn[partIndex] = *part;
        return 1;
    }
    static CMeshPart s_Scratch;
    CMeshPart& out = keep ? kept->parts[partIndex] : s_Scratch;
    LiftPart(tile, map, source, out);
    if (keep)
        kept->drawn[partIndex] = &out;
    *part = &out;
    return 1;
}

}  // namespace

int CWorld::FilterTerrainPart(CMesh*, int partIndex, INT*, void* context, CMeshPart** part)
{
    const CTileContext* tile = static_cast<const CTileContext*>(context);
    if (!tile)
        return 1;
    // A part of a kept tile that was asked for before: what was drawn then,
    // its lifted copy or the mesh's own part. The copies stay while the
    // tile is kept, longer than the drawer needs them.
    if (const CTerrainLifts::Tile* kept = tile->lifted; kept && part) {
        if ((unsigned)partIndex < kept->count && *part == kept->source + partIndex)
            if (CMeshPart* drawn = kept->drawn[partIndex]) {
                *part = drawn;
                return 1;
            }
    }
    return LiftTerrainPart(*tile, partIndex, part);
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

// The view pyramid's sides pass through the eye and the surface's edges,
// widened by a few pixels for rounding: a point (x, y, z) of view space is
// beyond the left side when x f + left z < 0, beyond the right one when
// right z - x f < 0, above the top when y f + top z < 0 and below the
// bottom when bottom z - y f < 0.
struct CViewPyramid {
    int64_t f, left, right, top, bottom;
    bool operator==(const CViewPyramid&) const = default;
};

CViewPyramid PyramidOf(const CPaintSurface& surface)
{
    const int64_t margin = 4;
    return {g_FocalLength, surface.centreX + margin, surface.width - surface.centreX + margin,
            surface.centreY + margin, surface.height - surface.centreY + margin};
}

// The pyramid's four side terms of a point: the point is beyond side s
// when term s is below 0.
void SideTerms(const CViewPyramid& p, int64_t x, int64_t y, int64_t z, int64_t terms[4])
{
    terms[0] = x * p.f + p.left * z;
    terms[1] = p.right * z - x * p.f;
    terms[2] = y * p.f + p.top * z;
    terms[3] = p.bottom * z - y * p.f;
}

// A tile mesh's box turned by a tile rotation in the camera's frame, shared
// by the pass's tiles of that mesh and rotation.
struct CTurnedBox {
    const CMesh* mesh;
    int rotation;
    bool boxed;  // false: the mesh has no box, its tiles are always drawn
    VectorQ15 corners[8];  // corner c takes hi on the axes of its set bits
    // For the pyramid they were made for, the largest side terms of the
    // corners; they serve while no term can overflow.
    CViewPyramid pyramid;
    bool termsServe;
    int64_t most[4];
};

void TurnBox(CTurnedBox& box, const MatrixQ15& matrix, const INT lo[3], const INT hi[3])
{
    for (int c = 0; c < 8; ++c)
        box.corners[c] =
            Rotate64(matrix, (c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1], (c & 4) ? hi[2] : lo[2]);
    box.pyramid = {};
    box.termsServe = false;
}

// A side's term is linear in the point, so the term of a corner placed at
// the view position is the corner's term plus the position's, and every
// corner is beyond the side when the largest corner term is. That holds
// exactly while no product overflows: corners and positions are 32-bit,
// so with the pyramid's values within 2^24 every term stays within 2^58.
void MakeCornerTerms(CTurnedBox& box, const CViewPyramid& p)
{
    box.pyramid = p;
    constexpr int64_t kLimit = (int64_t)1 << 24;
    box.termsServe = true;
    for (int64_t v : {p.f, p.left, p.right, p.top, p.bottom})
        box.termsServe = box.termsServe && v >= -kLimit && v <= kLimit;
    if (!box.termsServe)
        return;
    for (int s = 0; s < 4; ++s)
        box.most[s] = INT64_MIN;
    for (const VectorQ15& c : box.corners) {
        int64_t terms[4];
        SideTerms(p, c.x, c.y, c.z, terms);
        for (int s = 0; s < 4; ++s)
            box.most[s] = std::max(box.most[s], terms[s]);
    }
}

// Is the box, placed at the view position, wholly beyond one side of the
// view pyramid? Then nothing of the tile reaches the surface and its draw
// is skipped. A corner behind the eye is tested against the same planes,
// so the test holds for tiles around the eye as well.
bool BoxOutOfSight(CTurnedBox& box, const CViewPyramid& p, const VectorQ15& at)
{
    if (p.f <= 0)
        return false;
    if (!(box.pyramid == p))
        MakeCornerTerms(box, p);
    if (box.termsServe) {
        int64_t terms[4];
        SideTerms(p, at.x, at.y, at.z, terms);
        return box.most[0] + terms[0] < 0 || box.most[1] + terms[1] < 0 || box.most[2] + terms[2] < 0 ||
               box.most[3] + terms[3] < 0;
    }
    unsigned outside = 0xF;  // a bit per side: every corner so far beyond it
    for (int c = 0; c < 8 && outside; ++c) {
        const VectorQ15& q = box.corners[c];
        int64_t terms[4];
        SideTerms(p, (int64_t)q.x + at.x, (int64_t)q.y + at.y, (int64_t)q.z + at.z, terms);
        unsigned beyond = 0;
        for (int s = 0; s < 4; ++s)
            if (terms[s] < 0)
                beyond |= 1u << s;
        outside &= beyond;
    }
    return outside != 0;
}

// The halvings that bring the tile origin's offset from the camera within
// +-32768 on every axis, and the offset halved as often: halving n times,
// each time truncating toward zero, is one truncating division by 2^n, and
// the largest magnitude needs the most halvings.
int HalveIntoRange(int64_t e[3])
{
    int64_t most = 0;
    for (int a = 0; a < 3; ++a)
        most = std::max(most, e[a] < 0 ? -e[a] : e[a]);
    // most >> n stays above 32768 while it has 17 bits or more.
    int n = std::max(0, (int)std::bit_width((uint64_t)most) - 16);
    while ((most >> n) > 32768)
        ++n;
    for (int a = 0; a < 3; ++a)
        e[a] = e[a] < 0 ? -((-e[a]) >> n) : e[a] >> n;
    return n;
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
    const int simple = GetWorldHost().simpleRender(*this);
    const int midMap = GetWorldHost().midMap(*this);
    if (simple) {
        if (mesh)
            return;
        g_RenderMode = 1;
    }
    // The ground's lifted parts are kept from pass to pass; a cloud deck's
    // (a mesh given) are lifted every time.
    CTerrainLifts* lifts = nullptr;
    if (!mesh && m_pHeightMap) {
        if (!m_pTerrainLifts)
            m_pTerrainLifts = std::make_unique<CTerrainLifts>();
        lifts = m_pTerrainLifts.get();
        lifts->BeginPass(tx, tz, range, *m_pHeightMap);
    }
    // The height map lifts ground vertices from 0 to its own range, which
    // the tile boxes take in.
    INT liftLo = 0, liftHi = 0;
    if (m_pHeightMap && !mesh) {
        const INT a = m_pHeightMap->HeightFromIndex(0), b = m_pHeightMap->HeightFromIndex(255);
        liftLo = std::min({a, b, 0});
        liftHi = std::max({a, b, 0});
    }
    // What the pass's tiles share, made when first needed: each rotation
    // turned into the camera's frame, and each mesh's box turned by it.
    MatrixQ15 turned[4];
    unsigned turnedMade = 0;
    constexpr int kMaxBoxes = 32;
    CTurnedBox boxes[kMaxBoxes];
    int boxCount = 0;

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
        const int turn = rotation & 3;
        if (!(turnedMade & (1u << turn))) {
            MultiplyMatrixQ15T(turned[turn], rot, camera.rotation);
            turnedMade |= 1u << turn;
        }
        const MatrixQ15& r2 = turned[turn];
        const int64_t ox = (int64_t)X * TILE_SIZE, oy = height, oz = (int64_t)Z * TILE_SIZE;
        int64_t e[3] = {ox - camera.x, oy - camera.y, oz - camera.z};
        const int n = HalveIntoRange(e);
        VectorQ15 view;
        TransformVectorQ15(view, camera.view, (INT)e[0], (INT)e[1], (INT)e[2]);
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
        if (m_pHeightMap && !lifts) {
            // The height map stays as it is through the tile's draw: its
            // sample cache is checked once here rather than for every part.
            // Kept tiles check it only for the parts they lift.
            m_pHeightMap->PrepareSampleCache();
            context.samplesPrepared = true;
        }
        // The mesh's box turned by the tile's rotation, found once a pass.
        CTurnedBox* box = nullptr;
        for (int i = 0; i < boxCount && !box; ++i)
            if (boxes[i].mesh == tileMesh && boxes[i].rotation == turn)
                box = &boxes[i];
        CTurnedBox made;
        if (!box) {
            CTurnedBox& b = boxCount < kMaxBoxes ? boxes[boxCount++] : made;
            b.mesh = tileMesh;
            b.rotation = turn;
            const CTileBounds* bounds = TileBoundsOf(m_TileBounds, tileMesh);
            b.boxed = bounds != nullptr;
            if (bounds) {
                INT lo[3] = {bounds->lo[0], bounds->lo[1], bounds->lo[2]};
                INT hi[3] = {bounds->hi[0], bounds->hi[1], bounds->hi[2]};
                if (m_pHeightMap && !mesh) {
                    lo[1] = std::min(lo[1], liftLo);
                    hi[1] = std::max(hi[1], liftHi);
                }
                TurnBox(b, r2, lo, hi);
            }
            box = &b;
        }
        if (box->boxed && BoxOutOfSight(*box, PyramidOf(*camera.surface), view)) {
            SetRenderQuality(savedQuality);
            g_TextureVariant = 0;
            return;
        }
        if (lifts)
            context.lifted = &lifts->TileAt(X, Z, *tileMesh, rotation, context.x, context.y, context.z);
        tileMesh->Draw(camera.surface, r2, view.x, view.y, view.z, FilterTerrainPart, &context);
        SetRenderQuality(savedQuality);
        g_TextureVariant = 0;
    };

    if (m_bMapView) {
        for (int dx = -8; dx <= 8; ++dx)
            for (int dz = -8; dz <= 8; ++dz)
                drawTile(dx, dz);
    } else {
        // Ring by ring from the centre out; within a ring by column, each
        // column from its smallest row. Rings beyond the range draw nothing.
        drawTile(0, 0);
        for (int k = 1; k <= std::min<int>(range, 7); ++k)
            for (int dx = -k; dx <= k; ++dx) {
                if (dx == -k || dx == k) {
                    for (int dz = -k; dz <= k; ++dz)
                        drawTile(dx, dz);
                } else {
                    drawTile(dx, -k);
                    drawTile(dx, k);
                }
            }
    }
    g_RenderMode = savedMode;
}
