// The model cache: sharing by name, references, the purge rhythm, the
// permanent models and the fatal paths of missing, refused and unsafe names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/datafile.h"
#include "core/fixed.h"
#include "core/stream.h"
#include "platform/resources.h"
#include "render/mesh.h"
#include "render/model.h"
#include "tests/support/tempdir.h"

namespace {

// A one-triangle model of radius 3 with two groups, as file bytes, its part
// of the given colour code.
std::string ModelBytes(INT colour = 5)
{
    CMesh mesh;
    mesh.m_nRadius = 3;
    mesh.m_nGroups = 2;
    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc(3, sizeof(CMeshPart));
    mesh.m_nParts = 1;
    CMeshPart& part = mesh.m_pParts[0];
    part.Init(colour, CMeshVertex{0, 127, 0}, CMeshVertex{0, 0, 0});
    CMeshVertex v[3] = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    part.SetVertices(v, 3);
    CMemoryStream stream;
    EXPECT_TRUE(mesh.Write(&stream));
    return std::string((const char*)stream.m_pBuffer, stream.m_nSize);
}

class ModelCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        BuildFixedPointTables();
        plat::SetResourceBundle(&g_ProgramResources);
    }

    void SetUp() override
    {
        g_ProgramFolder = CWString((dir.WidePath() + u"\\").c_str());
        g_PurgeCounter = 0;
    }
    void TearDown() override
    {
        FreeAllModels();
        g_ProgramFolder = CWString();
    }
    void AddModel(const std::string& name, const std::string& bytes = ModelBytes())
    {
        dir.Write("models/" + name + ".ob3", bytes);
    }
    void AddNumbers()
    {
        std::string image = {4, 0, 2, 0};
        image += std::string(8, '\x01');
        dir.Write("ground/NUMBERS.iab", image);
    }

    TempDir dir;
};

TEST_F(ModelCacheTest, NamesAreSharedWhateverTheirCase)
{
    AddModel("bird");
    CModel* a = GetModel(u"Bird");
    CModel* b = GetModel(u"BIRD");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->m_nReferences, 2);
    EXPECT_TRUE(a->m_Name == u"BIRD");
    EXPECT_EQ(a->GetRadius(), 3);
    EXPECT_EQ(g_ModelCache.GetCount(), 1);
    // Loaded into drawing units exactly once; drawing runs with shift 0.
    EXPECT_EQ(a->m_pMesh->m_pParts[0].m_Vertices[1].x, 160);
    EXPECT_EQ(g_ModelShift, 0);
    EXPECT_EQ(a->m_pMesh->m_nGroups, 2);
}

TEST_F(ModelCacheTest, ReferencesAndPermanentModels)
{
    AddModel("A");
    AddModel("B");
    CModel* a = GetModel(u"a");
    CModel* b = GetModel(u"b");
    b->m_nReferences = -1;
    ReleaseModel(a);
    ReleaseModel(a);  // an unheld model stays at 0
    ReleaseModel(b);
    EXPECT_EQ(a->m_nReferences, 0);
    EXPECT_EQ(b->m_nReferences, -1);
    EXPECT_EQ(GetModel(u"B")->m_nReferences, -1);
}

TEST_F(ModelCacheTest, PurgeRunsOnEveryTenthCall)
{
    AddModel("HELD");
    AddModel("FREE1");
    AddModel("FREE2");
    GetModel(u"held");
    ReleaseModel(GetModel(u"free1"));
    ReleaseModel(GetModel(u"free2"));
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(PurgeUnusedModels(), -1) << i;
    EXPECT_EQ(PurgeUnusedModels(), 2);
    EXPECT_EQ(g_ModelCache.GetCount(), 1);
    void* value = nullptr;
    EXPECT_TRUE(g_ModelCache.Lookup(CWString(u"HELD"), value));
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(PurgeUnusedModels(), -1);
    EXPECT_EQ(PurgeUnusedModels(), 0);
}

TEST_F(ModelCacheTest, FixedLightModelsAndUnderscoreNames)
{
    AddModel("_MONDIAG");
    AddModel("_MON");
    CModel* diag = GetModel(u"_mondiag");
    EXPECT_EQ(diag->m_bLit, 0);
    EXPECT_EQ(diag->m_FixedLight[0], diag->m_FixedLight[2]);
    EXPECT_EQ(diag->m_FixedLight[1], 0);
    double length = std::hypot((double)diag->m_FixedLight[0], (double)diag->m_FixedLight[2]);
    EXPECT_NEAR(length, 32767, 300);
    // The underscore model's groups are ignored: its parts draw in one pass.
    EXPECT_EQ(diag->m_bUnderscore, 1);
    EXPECT_EQ(diag->m_pMesh->m_nGroups, 0);
    EXPECT_EQ(diag->m_pMesh->m_bUnderscore, 1);
    CModel* mon = GetModel(u"_MON");
    EXPECT_EQ(mon->m_FixedLight[0], 32767);
    EXPECT_EQ(mon->m_bLit, 0);
}

TEST_F(ModelCacheTest, CommonModelsArePermanent)
{
    for (const char* name : {"SOMBRA", "HUMO", "_CAMPO", "bird", "planeador"})
        AddModel(name);
    AddNumbers();
    EXPECT_EQ(LoadCommonModels(), 5);
    EXPECT_EQ(g_ShadowModel->m_nReferences, -1);
    EXPECT_EQ(g_FieldModel->m_bUnderscore, 1);
    EXPECT_EQ(GetModel(u"planeador")->m_nReferences, -1);
    ASSERT_NE(g_NumbersTexture, nullptr);
    EXPECT_EQ(g_NumbersWidth, 4);
    EXPECT_EQ(g_NumbersHeight, 2);
    EXPECT_EQ(g_NumbersTexture[7], 1);
    FreeAllModels();
    EXPECT_EQ(g_ModelCache.GetCount(), 0);
    EXPECT_EQ(g_NumbersTexture, nullptr);
}

using ModelCacheDeathTest = ModelCacheTest;

TEST_F(ModelCacheDeathTest, MissingRefusedOrUnsafeModelsAreFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AddModel("BAD", std::string("\x01\x00\xA4\x01\x00\x00\x01\x01", 8));  // version 257
    // Colour codes name palette indices only from 0 to 511.
    AddModel("RED", ModelBytes(512));
    AddModel("BLUE", ModelBytes(-1));
    dir.Write("OUTSIDE.ob3", ModelBytes());
    EXPECT_EXIT(GetModel(u"nothing"), ::testing::ExitedWithCode(255), "models.NOTHING.ob3 not found");
    EXPECT_EXIT(GetModel(u"bad"), ::testing::ExitedWithCode(255), "BAD.ob3 not found");
    EXPECT_EXIT(GetModel(u"red"), ::testing::ExitedWithCode(255), "models.RED.ob3 not found");
    EXPECT_EXIT(GetModel(u"blue"), ::testing::ExitedWithCode(255), "models.BLUE.ob3 not found");
    // Names from data files build a path: nothing may leave the folder.
    EXPECT_EXIT(GetModel(u"..\\outside"), ::testing::ExitedWithCode(255), "not found");
    EXPECT_EXIT(GetModel(u"../outside"), ::testing::ExitedWithCode(255), "not found");
}

// The most virtual memory this process has held, in kB (0 when unknown).
long PeakVirtualKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 7, "VmPeak:") == 0)
            return std::atol(line.c_str() + 7);
    return 0;
}

long g_PeakBeforeDigits = 0;

TEST_F(ModelCacheDeathTest, MissingOrMalformedDigitsAreFatalWithoutAllocatingBeyondTheFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* name : {"SOMBRA", "HUMO", "_CAMPO", "bird", "planeador"})
        AddModel(name);
    // The models loaded before the fatal box are freed at exit, so that the
    // leak checker of the sanitizer build does not change the exit code. An
    // image whose sizes made the loader reserve far more than the file holds
    // ends with code 3 instead.
    auto load = [] {
        g_PeakBeforeDigits = PeakVirtualKb();
        std::atexit([] {
            FreeAllModels();
            if (PeakVirtualKb() - g_PeakBeforeDigits > 64 * 1024)
                _exit(3);
        });
        LoadCommonModels();
    };
    struct Case {
        const char* what;
        const char* bytes;  // null: no file
        size_t size;
    };
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"empty", "", 0},
        {"one size only", "\x04\x00", 2},
        {"negative width", "\xFC\xFF\x02\x00\x01\x01\x01\x01\x01\x01\x01\x01", 12},
        {"zero height", "\x04\x00\x00\x00\x01\x01\x01\x01", 8},
        {"64 x 64 in two bytes", "\x40\x00\x40\x00\x01\x02", 6},
        // 30000 x 30000 promised by a file of 20 bytes: 900 MB if the sizes
        // were believed before the file's length.
        {"30000 x 30000 in 20 bytes", "\x30\x75\x30\x75" "0123456789abcdef", 20},
    };
    for (const Case& c : cases) {
        std::remove(dir.File("ground/NUMBERS.iab").c_str());
        if (c.bytes)
            dir.Write("ground/NUMBERS.iab", std::string(c.bytes, c.size));
        EXPECT_EXIT(load(), ::testing::ExitedWithCode(255), "NUMBERS.iab missing") << c.what;
    }
}

}  // namespace
