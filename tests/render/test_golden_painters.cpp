// The golden scene with every painter: the generated models (textured
// faces, billboards, spheres, dots) over the sky with its horizon band or
// the plain horizon, a propeller aircraft through the world's part filter,
// and the overlay's discs, circles, rectangles and text, compared with
// indexed PNGs (top screen line first, the surface's colour table).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "flight/flight_model.h"
#include "render/overlay.h"
#include "render/palette.h"
#include "render/sky.h"
#include "render/text.h"
#include "tests/render/golden_scene.h"
#include "tests/render/memory_surface.h"
#include "tests/support/golden.h"
#include "world/object3d.h"
#include "world/part_filters.h"

namespace {

// A horizon band: haze above distant hills, fields below.
std::vector<uint8_t> HorizonBand()
{
    std::vector<uint8_t> band(kSkyBandSize);
    for (int r = 0; r < kSkyBandRows; ++r)
        for (int c = 0; c < kSkyBandColumns; ++c) {
            const int hill = 46 + (c * 5) % 7 - (c > 8 ? c - 8 : 0) / 2;
            uint8_t t;
            if (r < 40)
                t = (r + c) % 9 == 0 ? 16 : 3; // fields with darker rows
            else if (r < hill)
                t = 8; // the hills
            else
                t = r > 56 ? 10 : 1; // haze, whiter at the horizon
            band[r * kSkyBandColumns + c] = t;
        }
    return band;
}

// A small aircraft: a fuselage, a wing and a propeller disc (code 250).
std::unique_ptr<CMesh> PropellerAircraft()
{
    auto mesh = std::make_unique<CMesh>();
    mesh->m_nRadius = 0;
    free(mesh->m_pParts);
    mesh->m_pParts = (CMeshPart*)calloc(3, sizeof(CMeshPart));
    mesh->m_nParts = 3;
    CMeshPart* p = mesh->m_pParts;
    // The disc in front, facing the viewer (drawn first with the lists on,
    // as the last part).
    p[0].Init(30, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, -20});
    CMeshVertex body[4] = {{-6, -5, -20}, {-6, 5, -20}, {6, 5, -20}, {6, -5, -20}};
    p[0].SetVertices(body, 4);
    p[1].Init(2, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, -10});
    CMeshVertex wing[4] = {{-60, -3, -10}, {-60, 3, -10}, {60, 3, -10}, {60, -3, -10}};
    p[1].SetVertices(wing, 4);
    p[2].Init(0, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, -30});
    CMeshVertex disc[4] = {{-22, -22, -30}, {-22, 22, -30}, {22, 22, -30}, {22, -22, -30}};
    p[2].SetVertices(disc, 4);
    p[2].m_nType = MESH_PART_TEXTURED;
    p[2].m_nSlot = PART_PROPELLER;
    p[2].m_Plane[0] = {-22, -22, -30};
    p[2].m_Plane[1] = {-22, 22, -30};
    p[2].m_Plane[2] = {22, -22, -30};
    g_ModelShift = 4;
    mesh->ScaleUp();
    g_ModelShift = 0;
    return mesh;
}

class Aircraft : public CObject3D {
public:
    CFlightModel* model = nullptr;
    CFlightModel* GetFlightModel() override { return model; }
};

CPartFilterEnvironment Daylight()
{
    return CPartFilterEnvironment{12.0f, 0, nullptr, nullptr};
}

struct View {
    const char* name;
    golden_scene::Camera camera;
    double bank;
    bool simpleSky;
};

class GoldenPaintersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        g_LightVector[0] = 90;
        g_LightVector[1] = 0;
        g_LightVector[2] = 90;
        g_RenderMode = MESH_MODE_FULL;
        ASSERT_TRUE(scene.Load(TARVEX_BIN_DIR)) << "the program folder has no models: build tarvex_data";
        saved = g_pfnPartFilterEnvironment;
        g_pfnPartFilterEnvironment = Daylight;
        FreePropellerFrames();
    }
    void TearDown() override { g_pfnPartFilterEnvironment = saved; }

    // One frame: the sky, the objects nearest first with the coverage lists
    // on, the ground tiles, then the overlay.
    void Draw(CPaintSurface* surface, const View& view)
    {
        const golden_scene::Camera& camera = view.camera;
        surface->spansOn = 1;
        surface->BeginFrame(256);
        const double ch = std::cos(camera.heading), sh = std::sin(camera.heading);
        const double cp = std::cos(camera.pitch), sp = std::sin(camera.pitch);
        const double cb = std::cos(view.bank), sb = std::sin(view.bank);
        // World to view: rows right, up, forward, then the bank about the
        // forward axis.
        const double level[9] = {ch, 0, -sh, -sh * sp, cp, -ch * sp, sh * cp, sp, ch * cp};
        const double roll[9] = {cb, sb, 0, -sb, cb, 0, 0, 0, 1};
        double world[9];
        golden_scene::Multiply(roll, level, world);

        struct Item : golden_scene::Placed {
            bool aircraft;
        };
        std::vector<Item> items;
        auto add = [&](CMesh* mesh, double x, double y, double z, double heading, bool aircraft) {
            if (mesh)
                items.push_back(Item{golden_scene::Place(mesh, world, camera, x, y, z, heading, 0), aircraft});
        };
        for (const golden_scene::Object& o : golden_scene::Objects())
            add(scene.Find(o.model), o.x, o.y, o.z, o.heading, false);
        // The propeller aircraft just ahead of the camera, a little below.
        add(aircraft.get(), camera.x + 4000 * sh, camera.y - 500, camera.z + 4000 * ch, camera.heading, true);
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.distance < b.distance; });
        std::vector<Item> tiles;
        items.swap(tiles);
        const double tx = std::round(camera.x / golden_scene::kTile), tz = std::round(camera.z / golden_scene::kTile);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
                add(scene.Find("_CAMPO"), (tx + dx) * golden_scene::kTile, 0, (tz + dz) * golden_scene::kTile, 0, false);
        items.swap(tiles);
        items.insert(items.end(), tiles.begin(), tiles.end());

        // The sky first: it records no coverage, so everything drawn after
        // it still draws over it, and the transparent texels of the faces
        // (covered with their rows) keep it. The camera matrix turns view
        // directions into world ones.
        int32_t toWorld[9];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                toWorld[3 * r + c] = (int32_t)std::lround(world[3 * c + r] * 32767.0);
        if (view.simpleSky)
            surface->FillSkySimple(toWorld, 247, 13);
        else
            surface->FillSky(toWorld, band.data(), 247, 19);

        Aircraft object;
        CFlightModel flight(&object);
        object.model = &flight;
        for (const Item& item : items)
            item.mesh->Draw(surface, item.matrix, item.x, item.y, item.z, item.aircraft ? FilterModelPart : nullptr,
                            item.aircraft ? &object : nullptr);

        // The overlay: a target marker, a rectangle, dots and text.
        surface->spansOn = 0;
        surface->DrawCircle(40, 40, 12, 2);
        surface->FillRect(120, 8, 168, 20, 0);
        surface->DrawDot(150, 150, 3, 5);
        surface->DrawDot(160, 150, 2, 230);
        POINT far;
        ProjectPointSafe(far, 900000, 400000, 2000000);
        surface->DrawDot(far.x + surface->centreX, far.y + surface->centreY, 1, 2);
        const uint8_t* sheet = FindGlyphSheet();
        surface->DrawText("ALT 1200", 4, 168, 1, 247, sheet);
        surface->DrawText("HDG-090", 121, 10, 11, 247, sheet);
        surface->DrawText("19:45 %=/", 4, 2, 11, 1, sheet);
        surface->EndFrame();
    }

    golden_scene::Scene scene;
    std::unique_ptr<CMesh> aircraft = PropellerAircraft();
    std::vector<uint8_t> band = HorizonBand();
    CPartFilterEnvironment (*saved)() = nullptr;
};

TEST_F(GoldenPaintersTest, ViewsMatchTheirPictures)
{
    const View views[] = {
        {"airfield", {"", -2000, 1400, 4000, 0.55, 0.02, true}, 0.0, false},
        {"banked", {"", 14000, 2600, 6000, 0.35, 0.05, true}, 0.35, false},
        {"plain", {"", 0, 1800, -6000, 0.05, -0.08, true}, -0.2, true},
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        MemorySurface s(176, 180, true);
        Draw(s.surface.get(), view);
        EXPECT_TRUE(testsupport::MatchGoldenIndexed("render", std::string("painters_") + view.name, 176, 180,
                                                    golden_scene::TopLineFirst(s.surface.get()),
                                                    golden_scene::SurfaceColours()));
    }
}

} // namespace
