// The propeller disc through the model cache: drawn with the blur frames,
// purged and freed with every model, loaded again and drawn again. The
// frames are per-draw textures that no mesh ever holds, so purging and
// freeing the models never frees them (the sanitizers watch).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "core/datafile.h"
#include "core/fixed.h"
#include "core/stream.h"
#include "flight/flight_model.h"
#include "memory_surface.h"
#include "platform/resources.h"
#include "render/mesh.h"
#include "render/model.h"
#include "render/palette.h"
#include "tests/support/tempdir.h"
#include "world/object3d.h"
#include "world/part_filters.h"

namespace {

// One textured square of part code 250 facing the viewer (file units).
std::string PropellerModel()
{
    CMesh mesh;
    mesh.m_nRadius = 2;
    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc(1, sizeof(CMeshPart));
    mesh.m_nParts = 1;
    CMeshPart& part = mesh.m_pParts[0];
    part.Init(5, CMeshVertex{0, 0, -127}, CMeshVertex{0, 0, 0});
    CMeshVertex v[4] = {{-8, -8, 0}, {-8, 8, 0}, {8, 8, 0}, {8, -8, 0}};
    part.SetVertices(v, 4);
    part.m_nType = MESH_PART_TEXTURED;
    part.m_nSlot = PART_PROPELLER;
    part.m_Plane[0] = {-8, -8, 0};
    part.m_Plane[1] = {-8, 8, 0};
    part.m_Plane[2] = {8, -8, 0};
    CMemoryStream stream;
    EXPECT_TRUE(mesh.Write(&stream));
    return std::string((const char*)stream.m_pBuffer, stream.m_nSize);
}

class Aircraft : public CObject3D {
public:
    CFlightModel* model = nullptr;
    CFlightModel* GetFlightModel() override { return model; }
};

CPartFilterEnvironment Night()
{
    return CPartFilterEnvironment{22.0f, 0, nullptr, nullptr};
}

class PropellerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        BuildFixedPointTables();
        plat::SetResourceBundle(&g_ProgramResources);
    }
    void SetUp() override
    {
        CreateSurfacePalette(1.0f, 32, 1.0);
        g_ProgramFolder = CWString((dir.WidePath() + u"\\").c_str());
        dir.Write("models/HELICE.ob3", PropellerModel());
        savedFocal = g_FocalLength;
        g_FocalLength = 64;
        savedEnvironment = g_pfnPartFilterEnvironment;
        g_pfnPartFilterEnvironment = Night;
        FreePropellerFrames();
    }
    void TearDown() override
    {
        FreeAllModels();
        g_ProgramFolder = CWString();
        g_FocalLength = savedFocal;
        g_pfnPartFilterEnvironment = savedEnvironment;
    }

    // Draws the model's mesh 512 drawing units ahead with the world's
    // filter; returns the distinct pixel values drawn.
    std::set<int> Draw(CModel* model, Aircraft& object)
    {
        MemorySurface s(64, 64, true);
        MatrixQ15 identity = {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}};
        model->m_pMesh->Draw(s.surface.get(), identity, 0, 0, 512, FilterModelPart, &object);
        std::set<int> values;
        for (uint8_t v : s.Pixels())
            values.insert(v);
        return values;
    }

    TempDir dir;
    int savedFocal = 0;
    CPartFilterEnvironment (*savedEnvironment)() = nullptr;
};

TEST_F(PropellerTest, DrawPurgeFreeReloadDraw)
{
    Aircraft object;
    CFlightModel flight(&object);
    object.model = &flight;

    CModel* model = GetModel(u"helice");
    const std::set<int> first = Draw(model, object);
    // The frames' blade, blur and hub codes through the bright rule; the
    // transparent corners leave the surface as it was.
    EXPECT_TRUE(first.count(8 + 10) && first.count(9 + 10)) << first.size();
    EXPECT_TRUE(first.count(0));
    EXPECT_EQ(nullptr, model->m_pMesh->m_pParts[0].m_pPixels);
    EXPECT_EQ(0, model->m_pMesh->m_pParts[0].m_nFlags & MESH_FLAG_UNLIT);

    ReleaseModel(model);
    for (int i = 0; i < 10; ++i)
        PurgeUnusedModels();
    EXPECT_EQ(0, g_ModelCache.GetCount());
    model = GetModel(u"helice");
    Draw(model, object);
    FreeAllModels();

    model = GetModel(u"helice");
    Draw(model, object);
    // Three frames after the first the disc shows the first frame again.
    EXPECT_EQ(first, Draw(model, object));
    ReleaseModel(model);

    // With the engine stopped the disc is not drawn at all.
    flight.m_EngineStopped[0] = 1;
    model = GetModel(u"helice");
    EXPECT_EQ(std::set<int>{0}, Draw(model, object));
}

} // namespace
