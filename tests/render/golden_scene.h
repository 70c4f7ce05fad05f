// The golden scene: the generated models on a small airfield, seen by a few
// cameras. Shared by the golden-image test and the frame benchmark.
//
// World units, y up, x east, z north. Each object is drawn nearest first
// with the coverage lists on, then the ground tiles, then the sky fills what
// is left, as the view does.
#pragma once

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/paint.h"
#include "render/palette.h"

namespace golden_scene {

struct Camera {
    const char* name;
    double x, y, z;
    double heading, pitch;  // radians: heading 0 looks north, pitch up
    bool spans;             // coverage lists on (nearest first) or off
};

// Near the house (through the clipped scanner), the overview, the sky with
// the glider and the bird, the water tower with the hangar far behind. The
// tower is drawn with the coverage lists off, as the aircraft preview draws:
// background first, then farthest first (spheres mark no coverage, so with
// the lists on the background would paint over them).
inline const std::vector<Camera>& Cameras()
{
    static const std::vector<Camera> cameras = {
        {"overview", 0, 1800, -6000, 0.05, -0.08, true},
        {"house", -7600, 1000, 5200, -0.55, -0.06, true},
        {"sky", -2500, 3500, 8000, 0.2, 0.45, true},
        {"tower", 26000, 800, 12000, -0.7, 0.15, false},
    };
    return cameras;
}

struct Object {
    const char* model;
    double x, y, z;
    double heading, bank;
};

inline const std::vector<Object>& Objects()
{
    static const std::vector<Object> objects = {
        {"HANGAR", 0, 0, 30000, 0.0, 0},
        {"HOUSE", -12000, 0, 12000, 0.5, 0},
        {"TREE", -6000, 0, 9000, 0, 0},
        {"TREE", -16500, 0, 6000, 1.0, 0},
        {"TREE", 7000, 0, 9000, 2.0, 0},
        {"WATERTOWER", 20000, 0, 21000, 0, 0},
        {"planeador", 2000, 8000, 24000, 0.8, 0.5},
        {"SOMBRA", 2000, 0, 24000, 0.8, 0},
        {"bird", -3000, 5200, 14000, -0.4, -0.6},
        {"HUMO", 9000, 2500, 16000, 0, 0},
        {"HUMO", 10200, 3100, 16800, 0, 0},
    };
    return objects;
}

const double kTile = 1040384.0;

// out = a b, 3 x 3 row-major.
inline void Multiply(const double* a, const double* b, double* out)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
}

// A mesh placed for one frame: its object-to-view matrix, its position in
// view units of its size exponent, and its distance from the camera.
struct Placed {
    CMesh* mesh;
    MatrixQ15 matrix;
    INT x, y, z;
    double distance;
};

// Places a mesh at world (x, y, z), banked about its x axis and then turned
// by its heading about y, for a camera at `camera` whose world-to-view
// matrix is `view`.
inline Placed Place(CMesh* mesh, const double* view, const Camera& camera, double x, double y,
                    double z, double heading, double bank)
{
    const double c = std::cos(heading), s = std::sin(heading);
    const double cb = std::cos(bank), sb = std::sin(bank);
    const double object[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
    const double bankM[9] = {1, 0, 0, 0, cb, -sb, 0, sb, cb};
    double o[9];
    Multiply(object, bankM, o);
    double m[9];
    Multiply(view, o, m);
    Placed placed;
    placed.mesh = mesh;
    for (int i = 0; i < 9; ++i)
        placed.matrix.m[i] = (int32_t)std::lround(m[i] * 32767.0);
    const double d[3] = {x - camera.x, y - camera.y, z - camera.z};
    const double scale = std::ldexp(1.0, -mesh->m_nRadius);
    double v[3];
    for (int r = 0; r < 3; ++r)
        v[r] = (view[3 * r] * d[0] + view[3 * r + 1] * d[1] + view[3 * r + 2] * d[2]) * scale;
    placed.x = (INT)std::lround(v[0]);
    placed.y = (INT)std::lround(v[1]);
    placed.z = (INT)std::lround(v[2]);
    placed.distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return placed;
}

// The surface's colour table as 0xRRGGBB.
inline std::vector<uint32_t> SurfaceColours()
{
    std::vector<uint32_t> colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = ((uint32_t)g_PaletteEntries[i].peRed << 16) |
                     ((uint32_t)g_PaletteEntries[i].peGreen << 8) | g_PaletteEntries[i].peBlue;
    return colours;
}

// The picture top screen line first: memory row 0 is the bottom line.
inline std::vector<uint8_t> TopLineFirst(CPaintSurface* surface)
{
    const int w = surface->width, h = surface->height;
    std::vector<uint8_t> top((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            top[(size_t)(h - 1 - y) * w + x] = surface->Row(y)[x];
    return top;
}

struct LoadedMesh {
    std::string name;
    std::unique_ptr<CMesh> mesh;
};

class Scene {
public:
    // Reads the models from folder/models as the model cache does (scaled
    // into drawing units once). False when one is missing or refused.
    bool Load(const std::string& folder)
    {
        for (const char* name : {"HANGAR", "HOUSE", "TREE", "WATERTOWER", "planeador", "SOMBRA",
                                 "bird", "HUMO", "_CAMPO"}) {
            std::ifstream in(folder + "/models/" + name + ".ob3", std::ios::binary);
            std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            auto mesh = std::make_unique<CMesh>();
            if (!in.good() && !in.eof())
                return false;
            if (!mesh->ReadBytes(bytes.data(), bytes.size()))
                return false;
            g_ModelShift = 4;
            mesh->ScaleUp();
            g_ModelShift = 0;
            if (name[0] == '_')
                mesh->m_nGroups = 0;
            m_meshes.push_back(LoadedMesh{name, std::move(mesh)});
        }
        return true;
    }

    CMesh* Find(const std::string& name) const
    {
        for (const LoadedMesh& m : m_meshes)
            if (m.name == name)
                return m.mesh.get();
        return nullptr;
    }

    // One frame. Lists on: the objects nearest first, the ground tiles, the
    // sky into what is left. Lists off: the sky, then everything farthest
    // first.
    void Draw(CPaintSurface* surface, const Camera& camera) const
    {
        surface->spansOn = camera.spans ? 1 : 0;
        surface->BeginFrame(256);
        if (!camera.spans)
            surface->Clear(251);
        const double ch = std::cos(camera.heading), sh = std::sin(camera.heading);
        const double cp = std::cos(camera.pitch), sp = std::sin(camera.pitch);
        // World to view: rows right, up, forward.
        const double view[9] = {ch, 0, -sh, -sh * sp, cp, -ch * sp, sh * cp, sp, ch * cp};

        using Item = Placed;
        std::vector<Item> items;
        auto add = [&](CMesh* mesh, double x, double y, double z, double heading, double bank) {
            if (mesh)
                items.push_back(Place(mesh, view, camera, x, y, z, heading, bank));
        };
        for (const Object& o : Objects())
            add(Find(o.model), o.x, o.y, o.z, o.heading, o.bank);
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.distance < b.distance; });
        // The ground: the tiles around the camera, nearest first.
        std::vector<Item> tiles;
        items.swap(tiles);
        const double tx = std::round(camera.x / kTile), tz = std::round(camera.z / kTile);
        for (int ring = 0; ring <= 1; ++ring)
            for (int dx = -ring; dx <= ring; ++dx)
                for (int dz = -ring; dz <= ring; ++dz)
                    if (std::max(std::abs(dx), std::abs(dz)) == ring)
                        add(Find("_CAMPO"), (tx + dx) * kTile, 0, (tz + dz) * kTile, 0, 0);
        items.swap(tiles);
        items.insert(items.end(), tiles.begin(), tiles.end());
        if (!camera.spans)
            std::reverse(items.begin(), items.end());
        for (const Item& item : items)
            item.mesh->Draw(surface, item.matrix, item.x, item.y, item.z, nullptr, nullptr);
        if (camera.spans)
            surface->Clear(251);
        surface->EndFrame();
    }

private:
    std::vector<LoadedMesh> m_meshes;
};

}  // namespace golden_scene
