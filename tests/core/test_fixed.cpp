#include <gtest/gtest.h>

#include <vector>

#include "core/fixed.h"
#include "core/splash.h"

namespace {

std::vector<double> g_Progress;

void RecordProgress(double p)
{
    g_Progress.push_back(p);
}

class FixedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
};

void ExpectVector(const VectorQ15& v, int32_t x, int32_t y, int32_t z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

} // namespace

// Runs first in this file, so it sees the one real build of the tables.
TEST(FixedTables, BuildDrivesSplashFrom0To30OnceAndForwarderIsInert)
{
    SetSplashProgress(50.0); // no target yet: goes nowhere
    SetSplashProgressTarget(RecordProgress);
    BuildFixedPointTables();
    const size_t built = g_Progress.size();
    BuildFixedPointTables(); // already built: returns at once
    SetSplashProgressTarget(nullptr);
    SetSplashProgress(99.0);

    if (built == 0)
        GTEST_SKIP() << "tables were built earlier in this process";
    ASSERT_EQ(g_Progress.size(), 257u + 128u + 512u);
    EXPECT_EQ(g_Progress.front(), 0.0);
    EXPECT_DOUBLE_EQ(g_Progress[256], 2560.0 / 257.0);
    EXPECT_EQ(g_Progress[257], 10.0);
    EXPECT_EQ(g_Progress[257 + 128], 20.0);
    EXPECT_LT(g_Progress.back(), 30.0);
    for (size_t i = 1; i < g_Progress.size(); ++i)
        EXPECT_GE(g_Progress[i], g_Progress[i - 1]);
}

TEST_F(FixedTest, TablesAndLookupsHoldExactValues)
{
    struct Case {
        const char* what;
        int32_t got;
        int32_t want;
    };
    const Case cases[] = {
        {"cos[0]", g_CosTable[0], 32767},
        {"cos[128]", g_CosTable[128], 23169},
        {"cos[255]", g_CosTable[255], 201},
        {"cos[256]", g_CosTable[256], 0},
        {"sqrt[0]", g_SqrtTable[0], 0},
        {"sqrt[256]", g_SqrtTable[256], 23169},
        {"sqrt[511]", g_SqrtTable[511], 32734},
        {"sqrt[126]", g_SqrtTable[126], 16254},
        {"acos[0]", g_AcosTable[0], 8191},
        {"acos[64]", g_AcosTable[64], 5461},
        {"acos[127]", g_AcosTable[127], 652},
        {"FixedCos(0)", FixedCos(0), 32767},
        {"FixedSin(0)", FixedSin(0), 201},
        {"FixedSin(8192)", FixedSin(8192), 32767},
        {"FixedCos(8192)", FixedCos(8192), -201},
        {"FixedSin(16384)", FixedSin(16384), -201},
        {"FixedCos(16384)", FixedCos(16384), -32767},
        {"FixedCos(24576)", FixedCos(24576), 201},
        {"FixedCos(-8192)", FixedCos(-8192), 201},
        {"FixedSin(24576)", FixedSin(24576), -32767},
        {"FixedCos(4096)", FixedCos(4096), 23169},
        {"FixedSin(4096)", FixedSin(4096), 23311},
        {"FixedCos(32768 + 4096)", FixedCos(32768 + 4096), 23169},
        {"FixedCos(31)", FixedCos(31), 32767},
        {"FixedCos(32)", FixedCos(32), g_CosTable[1]},
        {"AsinLookup(32767)", AsinLookup(32767), 7539},
        {"AsinLookup(0)", AsinLookup(0), 0},
        {"AsinLookup(-32767)", AsinLookup(-32767), -7539},
        {"AsinLookup(INT_MIN)", AsinLookup(INT32_MIN), -7539},
        {"SP(32767, 32767)", ScaledProductQ15(32767, 32767), 32766},
        {"SP(-32767, 32767)", ScaledProductQ15(-32767, 32767), -32767},
        {"SP(65536, 32767)", ScaledProductQ15(65536, 32767), 65534},
        {"SP(-65535, 32767)", ScaledProductQ15(-65535, 32767), -65534},
        {"SP(1 << 20, 32767)", ScaledProductQ15(1 << 20, 32767), 1048544},
        {"SP(1, -1)", ScaledProductQ15(1, -1), -1},
        {"SP(1, 1)", ScaledProductQ15(1, 1), 0},
        {"SP(INT_MIN, 32767)", ScaledProductQ15(INT32_MIN, 32767), -1},
        {"DotQ15 axes", DotQ15(32767, 0, 0, 0, 32767, 0), 0},
        {"DotQ15 same", DotQ15(0, 0, 32767, 0, 0, 32767), 32766},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(FixedTest, ScaledProductBeyondFifteenBitsOfShift)
{
    // Each operand of 2^30 loses 16 bits: s = -17, so only the sign is left.
    EXPECT_EQ(ScaledProductQ15(1 << 30, 1 << 30), 0);
    EXPECT_EQ(ScaledProductQ15(0x7FFFFFFF, -0x7FFFFFFF), -1);
}

TEST_F(FixedTest, NormalizeVectorCases)
{
    struct Case {
        int32_t x, y, z;
        int32_t nx, ny, nz;
    };
    const Case cases[] = {
        {0, 0, 5, 0, 0, 32734},
        {1, 1, 0, 23169, 23169, 0},
        {0, 0, 0, 0, 0, 0},
        {-7, 0, 0, -32734, 0, 0},
        {100000, 0, 0, 32734, 0, 0},
        {0, -100000, 100000, 0, -23169, 23169},
        // A small component beside a large one: its scaled squared length
        // would wrap 32 bits and read as 0, making it a full 32767.
        {16384, 1, 0, 32734, 0, 0},
    };
    for (const Case& c : cases) {
        VectorQ15 n;
        NormalizeVector(n, c.x, c.y, c.z);
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        ExpectVector(n, c.nx, c.ny, c.nz);
    }
}

TEST_F(FixedTest, ShadingNormalizations)
{
    VectorQ15 n;
    ExpectVector(NormalizeVectorQ15(n, 1000, 0, 0), 90, 0, 0);
    ExpectVector(NormalizeVectorQ15(n, 0, -3, 0), 0, -90, 0);
    ExpectVector(NormalizeVectorQ15(n, 0, 0, 0), 0, 0, 0);
    ExpectVector(NormalizeVectorQ15U(n, 1000, 0, 0), 127, 0, 0);
    ExpectVector(NormalizeVectorQ15U(n, 0, 0, -1), 0, 0, -127);
    // Doubling a zero vector never reaches the threshold; it must not hang.
    ExpectVector(NormalizeVectorQ15U(n, 0, 0, 0), 0, 0, 0);
    ExpectVector(NormalizeVectorExact(n, 0, 3, 4), 0, 19660, 26213);
    ExpectVector(NormalizeVectorExact(n, 0, 0, 0), 0, 0, 0);
}

TEST_F(FixedTest, EulerMatrixKeepsEachProductsShift)
{
    // The sine of angle 0 reads the table's entry 255 (201), so even the
    // zero angles give small off-diagonal terms; each product is shifted on
    // its own, so nested products round down twice.
    MatrixQ15 m;
    MakeEulerMatrixQ15(m, 0, 0, 0);
    const int32_t zero[9] = {32766, -200, -199, 199, 32766, -200, 200, 201, 32766};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.m[i], zero[i]) << i;

    // e3 alone, a quarter turn: the large terms move to rows 0 and 2.
    MakeEulerMatrixQ15(m, 0, 0, 8192);
    const int32_t yaw[9] = {-201, -200, -32767, -201, 32766, -198, 32766, 201, -201};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.m[i], yaw[i]) << i;

    // e2 lands directly in m7 as its sine.
    MakeEulerMatrixQ15(m, 0, 4096, 0);
    EXPECT_EQ(m.m[7], 23311);
}

TEST_F(FixedTest, MatrixProductsTransformsAndProjection)
{
    MatrixQ15 a, b, p, t;
    MakeEulerMatrixQ15(a, 1000, 2000, 3000);
    MakeEulerMatrixQ15(b, -500, 700, 12000);

    // B A^T equals B times the explicit transpose, product by product.
    MultiplyMatrixQ15T(p, a, b);
    MultiplyMatrixQ15(t, b, TransposeMatrixQ15(t, a));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p.m[i], t.m[i]) << i;

    // Out may be an operand.
    MatrixQ15 c = a;
    MultiplyMatrixQ15(c, c, b);
    MultiplyMatrixQ15(t, a, b);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c.m[i], t.m[i]) << i;

    // A row's products are summed before the one shift: halves of 1 add up
    // to 1 instead of rounding down to 0 each; negative sums shift down.
    const MatrixQ15 halves = {{16384, 16384, 0, 0, 0, 0, -16384, 0, -16384}};
    VectorQ15 v, w;
    ExpectVector(TransformVectorQ15(v, halves, 1, 1, 1), 1, 0, -1);
    // The transpose reads the columns: (16384 - 16384, 16384, -16384) / 32768.
    ExpectVector(TransformVectorQ15T(w, halves, 1, 1, 1), 0, 0, -1);
    ExpectVector(TransformVectorQ15T(w, halves, 2, 0, 0), 1, 1, 0);

    const MatrixQ15 one = {{32768, 0, 0, 0, 32768, 0, 0, 0, 32768}};
    POINT pt;
    ProjectPoint(pt, one, 10, -20, 0, 0, 0, 0); // depth 0 divides by 1
    EXPECT_EQ(pt.x, 3200);
    EXPECT_EQ(pt.y, -6400);
    ProjectPoint(pt, one, 10, -20, 30, 5, 0, 10); // (15, -20, 40)
    EXPECT_EQ(pt.x, 120);
    EXPECT_EQ(pt.y, -160);
    ProjectViewPoint(pt, -7, 7, 0);
    EXPECT_EQ(pt.x, -2240);
    EXPECT_EQ(pt.y, 2240);
    ProjectViewPoint(pt, -7, 7, 3); // truncation toward zero
    EXPECT_EQ(pt.x, -746);
    EXPECT_EQ(pt.y, 746);
}

TEST_F(FixedTest, CrossProducts)
{
    VectorQ15 c;
    ExpectVector(CrossQ15(c, 32767, 0, 0, 0, 32767, 0), 0, 0, 32766);
    ExpectVector(CrossQ15(c, 0, 32767, 0, 32767, 0, 0), 0, 0, -32766);
    VectorQ15 a = {127, 0, 0}, b = {0, 127, 0};
    ExpectVector(CrossQ7(c, a, b), 0, 0, 126);
    CrossQ7(a, a, b); // out may be an operand
    ExpectVector(a, 0, 0, 126);
}

TEST_F(FixedTest, VectorToAnglesAndFaceNormals)
{
    VectorQ15 angles;
    ExpectVector(VectorToAngles(angles, 0, 0, 100), 0, 0, 32734);
    // Straight up: the largest pitch the lookup gives.
    VectorToAngles(angles, 0, 100, 0);
    EXPECT_EQ(angles.x, 7539);
    // Along x: a quarter turn of heading, less the lookup's last step.
    VectorToAngles(angles, 100, 0, 0);
    EXPECT_EQ(angles.x, 0);
    EXPECT_EQ(angles.y, 7539);
    // Behind: heading mirrored to 16384 - h.
    VectorToAngles(angles, 0, 0, -100);
    EXPECT_EQ(angles.y, 16384);
    EXPECT_EQ(angles.z, -32734);

    VectorQ15 n;
    ExpectVector(FaceNormal127(n, {100, 0, 0}, {0, 0, 100}), 0, -127, 0);
    ExpectVector(FaceNormal127(n, {3, 0, 0}, {0, 4, 0}), 0, 0, 127);
    // Degenerate faces: parallel or zero edges.
    ExpectVector(FaceNormal127(n, {5, 5, 5}, {10, 10, 10}), 0, 0, 0);
    ExpectVector(FaceNormal127(n, {0, 0, 0}, {1, 2, 3}), 0, 0, 0);
}
