// The model-part filters: one table of object type, part code, hour, tick,
// the user aircraft's place and heading and the flight-model state against
// the verdict and the colour shown; the shared mesh is never changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/datafile.h"
#include "core/fixed.h"
#include "core/stream.h"
#include "flight/flight_model.h"
#include "platform/resources.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "tests/support/tempdir.h"
#include "world/object3d.h"
#include "world/part_filters.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// Differs from every colour the filters put in (210 to 212, 476 and 477), so a part left alone can
// be told from a recoloured one.
constexpr INT kPartColour = 77;
// Negative, so it cannot collide with the object types 0, 2, 3 and 4 used in the rows.
constexpr int kAircraft = -1; // the row's object is an aircraft with a flight model
constexpr double kDeg = 3.14159265358979 / 180.0;

// An object that hands out whatever flight model the test assigns. It does not own the model,
// which must outlive the filter call.
class TestAircraft : public CObject3D {
public:
    CFlightModel* model = nullptr;
    CFlightModel* GetFlightModel() override { return model; }
};

// Turns an object so that its flight model's heading (radians) is h.
void SetHeading(CObject3D& object, double h)
{
    // Only the X axis is written, as sine and cosine scaled to 32767, so heading 0 points along +z
    // and 90 degrees along +x. For 92 degrees the axis is about (32747, 0, -1144).
    object.m_XAxis = {(INT)std::lround(std::sin(h) * 32767), 0, (INT)std::lround(std::cos(h) * 32767)};
}

// Appends a record to the model's list in its raw byte form: kind at byte 0, the float's bit
// pattern at 4 and the part code at 8, each as four bytes with the lowest first.
void AddVisibility(CFlightModel& model, int32_t kind, float value, int32_t code)
{
    CVisibilityRecord& r = model.m_Body.m_VisibilityRecords[model.m_Body.m_nVisibilityRecords++];
    auto put = [&](int at, uint32_t v) {
        // Shifting byte by byte fixes the order whatever the host's own is: code 90 is stored as
        // 5A 00 00 00.
        for (int i = 0; i < 4; ++i)
            r.bytes[at + i] = (BYTE)(v >> (8 * i));
    };
    uint32_t bits;
    // Copies the bits instead of converting the number: 1.0f becomes 3F800000 in hexadecimal,
    // where a cast would give 1.
    std::memcpy(&bits, &value, 4);
    put(0, (uint32_t)kind);
    put(4, bits);
    put(8, (uint32_t)code);
}

// The runway: heading 9 (east), end 1 at (0, 0), end 2 at (100000, 0).
const CRunwayDescriptor kRunway = {9, 0, 0, 100000, 0};

// A user aircraft `degrees` above the glide path's light at end 2 (or end
// 1), 100000 units short of it.
struct UserPlace {
    double x, y, z, headingDeg;
};
// Places the user 100000 units before the chosen end, flying along the runway at heading 92. The
// height is the distance times the tangent: 10 degrees gives about 17633. With end 2 the x comes
// out as 0, which is exactly over end 1; the row "VASI 40 seen from straight above" uses this, as
// codes 40 and 41 are judged from end 1 and codes 30 and 31 from end 2.
UserPlace AboveEnd(int end, double degrees)
{
    const double x = end == 2 ? kRunway.x2 : kRunway.x1;
    return {x - 100000.0, 100000.0 * std::tan(degrees * kDeg), 0.0, 92.0};
}
// For rows whose result does not hang on the user's place. The height still matters a little,
// because it is also copied to the row's own object: 2000 keeps traffic well under the 48000
// limit.
const UserPlace kNowhere = {-50000, 2000, 0, 92.0};

ScnTrafficType g_TrafficType;
// Gives the same rules for any object; the fixture refills them before each test.
const ScnTrafficType* TrafficRules(CObject3D*)
{
    return &g_TrafficType;
}

// One case of the table. The colour is compared only when the part is visible, so in hidden rows
// it is just a filler. For objects other than aircraft, user.y is also the object's own height.
struct Row {
    const char* name;
    int type;      // object type, or kAircraft
    int code;      // the part's slot byte
    float hour;
    DWORD tick;
    UserPlace user;
    std::function<void(CFlightModel&, CObject3D&)> state; // the aircraft's state, or null
    int visible;   // expected verdict: 0 hidden
    INT colour;    // expected colour code shown
};

// An empty function, which tests as false, so the loop skips the call.
const auto kNoState = std::function<void(CFlightModel&, CObject3D&)>();

// Makes a state function that adds one visibility record for part code 90 and then sets the
// model's matching value. The captures are copies, since the temporaries passed in are gone by the
// time a row runs. A row with part code 91 meets a record that is not its own and stays visible.
std::function<void(CFlightModel&, CObject3D&)> Record(int kind, float value, std::function<void(CFlightModel&)> set)
{
    return [=](CFlightModel& m, CObject3D&) {
        AddVisibility(m, kind, value, 90);
        set(m);
    };
}

// Holds a mesh with a single part and swaps in a test environment for the filters. The previous
// hook is saved first and put back in TearDown, so a test can install its own without affecting
// those after it.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_pfnPartFilterEnvironment;
        free(mesh.m_pParts);
        // Allocated with calloc to match the free of the old array just above; new would not pair
        // with it.
        mesh.m_pParts = static_cast<CMeshPart*>(calloc(1, sizeof(CMeshPart)));
        mesh.m_nParts = 1;
        mesh.m_pParts[0].Init(kPartColour, {0, 0, 127}, {0, 0, 0});
        std::memset(&g_TrafficType, 0, sizeof(g_TrafficType));
        // Each rule sits behind entries left at 0, so a search that stopped at the first zero
        // entry would miss it and fail the traffic rows.
        g_TrafficType.hideAlways[2] = 7;
        g_TrafficType.hideHigh[1] = 60;
        g_TrafficType.hideDay[3] = 61;
    }
    void TearDown() override { g_pfnPartFilterEnvironment = saved; }

    // Static because the hook is a plain function pointer with no room for a fixture instance. A
    // test must fill it before calling the filter.
    static CPartFilterEnvironment s_Environment;
    static CPartFilterEnvironment Environment() { return s_Environment; }

    CPartFilterEnvironment (*saved)() = nullptr;
    CMesh mesh;
};
CPartFilterEnvironment FilterTest::s_Environment;

// Runs each row through FilterModelPart with its own environment and object. The mesh is shared by
// all rows, so the checks at the end of the loop also guard the rows that follow.
TEST_F(FilterTest, Table)
{
    // Each helper takes the value and returns a setter for it; Record then joins that setter to a
    // visibility record. The inner lambda copies its argument, so it stays valid after the helper
    // returns.
    auto gear = [](double extension) { return [=](CFlightModel& m) { m.m_GearExtension = extension; }; };
    auto lights = [](int on) { return [=](CFlightModel& m) { m.m_Lights = on; }; };
    auto strobes = [](int on) { return [=](CFlightModel& m) { m.m_Strobes = on; }; };
    auto stopped = [](int s) { return [=](CFlightModel& m) { m.m_EngineStopped[0] = s; }; };
    auto airbrake = [](double a) { return [=](CFlightModel& m) { m.m_Airbrake = a; }; };
    // Unlike the helpers above, this is a complete state function and adds no visibility record,
    // as the propeller is judged by its part code. Idle and maximum rpm are set equal so that the
    // result does not depend on where between them the engine runs.
    auto rpm = [](double idle, int stop) {
        return [=](CFlightModel& m, CObject3D&) {
            m.m_IdleRpm = idle;
            m.m_MaxRpm = idle;
            m.m_EngineStopped[0] = stop;
        };
    };
    // Worked cases: tick 3999 lies in second 3, which is odd, so the beacon shows 212. For the
    // flashers, tick 1100 is the 11th tenth of a second, and 11 modulo 5 is 1, one step after 224,
    // so 223 is lit; at 1500 the turn is back at 224. Night includes 21.0 and 7.99 but not 20.99.
    // For the end lights the change of side lies between headings 2 and 10: 10 counts as along the
    // runway, while 2 counts as against it although it is only 88 degrees from east.
    const Row rows[] = {
        // Night lights, blinking lights and the beacon.
        {"night light by day", 0, 200, 12.0f, 2000, kNowhere, kNoState, 0, kPartColour},
        {"night light at night", 0, 200, 22.0f, 2000, kNowhere, kNoState, 1, kPartColour},
        {"blinking, even second", 3, 202, 22.0f, 2000, kNowhere, kNoState, 1, kPartColour},
        {"blinking, odd second", 0, 202, 22.0f, 3000, kNowhere, kNoState, 0, kPartColour},
        {"blinking by day", 2, 202, 7.99f, 2000, kNowhere, kNoState, 1, kPartColour},
        {"blinking at 21:00", 2, 202, 21.0f, 2000, kNowhere, kNoState, 1, kPartColour},
        {"blinking at 20:59", 2, 202, 20.99f, 2000, kNowhere, kNoState, 0, kPartColour},
        {"beacon by day", 3, 201, 12.0f, 2000, kNowhere, kNoState, 0, kPartColour},
        {"beacon, even second", 3, 201, 22.0f, 2000, kNowhere, kNoState, 1, 210},
        {"beacon, odd second", 3, 201, 22.0f, 3999, kNowhere, kNoState, 1, 212},
        {"beacon code on a scenery object", 0, 201, 22.0f, 3000, kNowhere, kNoState, 1, kPartColour},
        // Sequenced flashers: one of five for 100 ms, 224 first.
        {"flasher 224 at 1000", 2, 224, 22.0f, 1000, kNowhere, kNoState, 1, kPartColour},
        {"flasher 223 at 1000", 2, 223, 22.0f, 1000, kNowhere, kNoState, 0, kPartColour},
        {"flasher 223 at 1100", 2, 223, 22.0f, 1100, kNowhere, kNoState, 1, kPartColour},
        {"flasher 220 at 1400", 2, 220, 22.0f, 1400, kNowhere, kNoState, 1, kPartColour},
        {"flasher 224 at 1500", 2, 224, 22.0f, 1500, kNowhere, kNoState, 1, kPartColour},
        {"flasher by day", 2, 224, 12.0f, 1000, kNowhere, kNoState, 0, kPartColour},
        // VASI: white above the limit (7.5 or 5.5 degrees), red below.
        {"VASI 30, 10 degrees", 2, 30, 12.0f, 0, AboveEnd(2, 10), kNoState, 1, 476},
        {"VASI 30, 6 degrees", 2, 30, 12.0f, 0, AboveEnd(2, 6), kNoState, 1, 477},
        {"VASI 31, 6 degrees", 2, 31, 12.0f, 0, AboveEnd(2, 6), kNoState, 1, 476},
        {"VASI 31, 5 degrees", 2, 31, 12.0f, 0, AboveEnd(2, 5), kNoState, 1, 477},
        {"VASI 40, 7 degrees at end 1", 2, 40, 22.0f, 0, AboveEnd(1, 7), kNoState, 1, 477},
        {"VASI 41, 7 degrees at end 1", 2, 41, 22.0f, 0, AboveEnd(1, 7), kNoState, 1, 476},
        {"VASI 40 seen from straight above", 2, 40, 22.0f, 0, AboveEnd(2, 10), kNoState, 1, 476},
        {"VASI code on a building", 3, 30, 12.0f, 0, AboveEnd(2, 10), kNoState, 1, kPartColour},
        // Runway-end lights by the aircraft's direction (runway heading 9).
        {"end light 211, heading along", 2, 211, 22.0f, 0, {0, 0, 0, 92}, kNoState, 1, 212},
        {"end light 210, heading along", 2, 210, 22.0f, 0, {0, 0, 0, 92}, kNoState, 1, 211},
        {"end light 211, heading against", 2, 211, 22.0f, 0, {0, 0, 0, 272}, kNoState, 1, 211},
        {"end light 210, heading against", 2, 210, 22.0f, 0, {0, 0, 0, 272}, kNoState, 1, 212},
        {"end light 211, heading north", 2, 211, 22.0f, 0, {0, 0, 0, 2}, kNoState, 1, 211},
        {"end light 211, heading 350", 2, 211, 22.0f, 0, {0, 0, 0, 350}, kNoState, 1, 211},
        {"end light 211, heading 10", 2, 211, 22.0f, 0, {0, 0, 0, 10}, kNoState, 1, 212},
        {"end light by day", 2, 210, 12.0f, 0, {0, 0, 0, 92}, kNoState, 0, kPartColour},
        // Traffic part rules (joint 7 always, code 60 above 48000, 61 by day).
        {"traffic, joint 7 always hidden", 4, 5, 22.0f, 0, kNowhere, kNoState, 0, kPartColour},
        {"traffic, high part at 50000", 4, 60, 22.0f, 0, {0, 50000, 0, 0}, kNoState, 0, kPartColour},
        {"traffic, high part at 48000", 4, 60, 22.0f, 0, {0, 48000, 0, 0}, kNoState, 1, kPartColour},
        {"traffic, day part by day", 4, 61, 12.0f, 0, kNowhere, kNoState, 0, kPartColour},
        {"traffic, day part at night", 4, 61, 22.0f, 0, kNowhere, kNoState, 1, kPartColour},
        // The aircraft: propeller, night lights and its visibility records.
        {"propeller, engine running", kAircraft, 250, 12.0f, 0, kNowhere, rpm(400, 0), 1, kPartColour},
        {"propeller, engine stopped", kAircraft, 250, 12.0f, 0, kNowhere, rpm(400, 1), 0, kPartColour},
        {"propeller at 5 rpm", kAircraft, 250, 12.0f, 0, kNowhere, rpm(5, 0), 0, kPartColour},
        {"aircraft night light by day", kAircraft, 200, 12.0f, 0, kNowhere, kNoState, 0, kPartColour},
        {"aircraft night light at night", kAircraft, 200, 22.0f, 0, kNowhere, kNoState, 1, kPartColour},
        {"gear part for extended, moving", kAircraft, 90, 12.0f, 0, kNowhere, Record(7, 1.0f, gear(0.5)), 1, kPartColour},
        {"gear part for extended, down", kAircraft, 90, 12.0f, 0, kNowhere, Record(7, 1.0f, gear(1.0)), 0, kPartColour},
        {"gear part for down, down", kAircraft, 90, 12.0f, 0, kNowhere, Record(7, 0.0f, gear(1.0)), 1, kPartColour},
        {"gear part for down, up", kAircraft, 90, 12.0f, 0, kNowhere, Record(7, 0.0f, gear(0.0)), 0, kPartColour},
        {"light part 0, lights on", kAircraft, 90, 12.0f, 0, kNowhere, Record(8, 0.0f, lights(1)), 1, kPartColour},
        {"light part 0, lights off", kAircraft, 90, 12.0f, 0, kNowhere, Record(8, 0.0f, lights(0)), 0, kPartColour},
        {"light part 1, lights off", kAircraft, 90, 12.0f, 0, kNowhere, Record(8, 1.0f, lights(0)), 1, kPartColour},
        {"strobe 0, on, second half", kAircraft, 90, 12.0f, 1500, kNowhere, Record(9, 0.0f, strobes(1)), 1, kPartColour},
        {"strobe 0, on, at 1023", kAircraft, 90, 12.0f, 2048 + 1023, kNowhere, Record(9, 0.0f, strobes(1)), 1, kPartColour},
        {"strobe 0, on, first half", kAircraft, 90, 12.0f, 500, kNowhere, Record(9, 0.0f, strobes(1)), 0, kPartColour},
        {"strobe 0, off", kAircraft, 90, 12.0f, 1500, kNowhere, Record(9, 0.0f, strobes(0)), 0, kPartColour},
        {"strobe 1, off", kAircraft, 90, 12.0f, 1500, kNowhere, Record(9, 1.0f, strobes(0)), 1, kPartColour},
        {"engine part 1, stopped", kAircraft, 90, 12.0f, 0, kNowhere, Record(10, 1.0f, stopped(1)), 1, kPartColour},
        {"engine part 1, running", kAircraft, 90, 12.0f, 0, kNowhere, Record(10, 1.0f, stopped(0)), 0, kPartColour},
        {"airbrake part 1, closed", kAircraft, 90, 12.0f, 0, kNowhere, Record(11, 1.0f, airbrake(0.0)), 1, kPartColour},
        {"airbrake part 1, open", kAircraft, 90, 12.0f, 0, kNowhere, Record(11, 1.0f, airbrake(1.0)), 0, kPartColour},
        {"unknown kind", kAircraft, 90, 12.0f, 0, kNowhere, Record(12, 5.0f, gear(0.0)), 1, kPartColour},
        {"record of another part", kAircraft, 91, 12.0f, 0, kNowhere, Record(7, 1.0f, gear(1.0)), 1, kPartColour},
    };
    g_pfnPartFilterEnvironment = &FilterTest::Environment;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The user aircraft that the runway lights are seen from.
        CObject3D userObject;
        // The model takes its heading from userObject, so turning that object below is enough to
        // turn the user aircraft.
        CFlightModel user(&userObject);
        user.m_Body.m_Position = CVector3(row.user.x, row.user.y, row.user.z);
        SetHeading(userObject, row.user.headingDeg * kDeg);
        // Points at this row's user, which dies at the end of the iteration, so the environment
        // has to be filled again for every row.
        s_Environment = CPartFilterEnvironment{row.hour, row.tick, &user, TrafficRules};

        TestAircraft object;
        // Declared after object so that it is destroyed first; the model is built on a pointer to
        // that object. It stays null for rows that are not aircraft.
        std::unique_ptr<CFlightModel> model;
        if (row.type == kAircraft) {
            model = std::make_unique<CFlightModel>(&object);
            object.model = model.get();
            object.m_nType = OBJECT_USER;
            if (row.state)
                row.state(*model, object);
        } else {
            object.m_nType = (SHORT)row.type;
            // Lets the traffic rows set the object's height through the user's place: 50000 hides
            // the high part, 48000 itself does not.
            object.m_y = (INT)row.user.y;
            if (row.type == OBJECT_RUNWAY)
                object.m_pAttached = const_cast<CRunwayDescriptor*>(&kRunway);
        }
        mesh.m_pParts[0].m_nSlot = (BYTE)row.code;
        // Only the part of code 5 rides on joint 7, which traffic hides.
        mesh.m_pParts[0].m_nJointId = row.code == 5 ? 7 : 3;
        // Passed by address, since the filter may replace it with a changed copy. The colour must
        // therefore be read through part, not from the mesh.
        CMeshPart* part = &mesh.m_pParts[0];
        INT offset[3] = {0, 0, 0};
        // A starting value that neither outcome uses, so finding 100 or 3 afterwards proves that
        // the filter set it. This is checked for hidden parts as well.
        g_MaxDotRadius = 50;
        const int verdict = FilterModelPart(&mesh, 0, offset, &object, &part);
        EXPECT_EQ(row.visible, verdict != 0);
        EXPECT_EQ(row.type == kAircraft ? 100 : 3, g_MaxDotRadius);
        if (verdict) {
            EXPECT_EQ(row.colour, part->m_nColour);
        }
        // The shared part keeps its own state.
        EXPECT_EQ(kPartColour, mesh.m_pParts[0].m_nColour);
        EXPECT_EQ(nullptr, mesh.m_pParts[0].m_pPixels);
        EXPECT_EQ(0, mesh.m_pParts[0].m_nFlags & MESH_FLAG_UNLIT);
        // Detaches the runway, which is a static constant, before the object is destroyed.
        object.m_pAttached = nullptr;
    }
}

// The propeller disc shows the three blur frames in turn, unlit, each with
// its own size, as a per-draw texture that wins over the part's variants.
TEST_F(FilterTest, PropellerCyclesThroughItsFrames)
{
    g_pfnPartFilterEnvironment = &FilterTest::Environment;
    // No user aircraft is needed here, because the propeller is judged by the object's own flight
    // model.
    s_Environment = CPartFilterEnvironment{12.0f, 0, nullptr, TrafficRules};
    TestAircraft object;
    CFlightModel model(&object);
    object.model = &model;
    BYTE variant[4] = {1, 2, 3, 4};
    mesh.m_pParts[0].m_nSlot = PART_PROPELLER;
    mesh.m_pParts[0].m_Variants[0] = {2, 2, variant};
    // The table test also draws propellers, so this drops any frames already held and starts from
    // a known state.
    FreePropellerFrames();
    const BYTE* seen[4] = {};
    // Four draws for three frames: the fourth must return the same pointer as the first, which
    // also shows that the frames are kept between draws.
    for (int i = 0; i < 4; ++i) {
        CMeshPart* part = &mesh.m_pParts[0];
        INT offset[3] = {0, 0, 0};
        ASSERT_EQ(1, FilterModelPart(&mesh, 0, offset, &object, &part));
        // The filter has to return a copy, or the unlit flag and the texture would end up in the
        // mesh that other aircraft share.
        ASSERT_NE(&mesh.m_pParts[0], part);
        EXPECT_TRUE(part->m_nFlags & MESH_FLAG_UNLIT);
        INT w = 0, h = 0;
        seen[i] = mesh.GetFaceTexture(part, &w, &h);
        // The size must come from the frame, 32 by 32, and not from the part's own 2 by 2 variant.
        EXPECT_EQ(32, w);
        EXPECT_EQ(32, h);
        ASSERT_NE(nullptr, seen[i]);
        EXPECT_NE(variant, seen[i]);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_EQ(seen[0], seen[3]);
    // The variant points at an array on this function's stack, so it is cleared before the
    // fixture's mesh can be destroyed with it.
    mesh.m_pParts[0].m_Variants[0] = {0, 0, nullptr};
    EXPECT_EQ(nullptr, mesh.m_pParts[0].m_pPixels);
}

// The aircraft filter hands back the object's part offset; debris moves a
// part.
TEST_F(FilterTest, AircraftPartOffset)
{
    // Derives the offset from the part index, so the test can tell that the index was passed
    // through and not just some offset returned.
    class Wreck : public TestAircraft {
    public:
        int GetPartOffset(VectorQ15& out, int part) override
        {
            out = {part * 10, 20, 30};
            return 1;
        }
    };
    g_pfnPartFilterEnvironment = &FilterTest::Environment;
    s_Environment = CPartFilterEnvironment{12.0f, 0, nullptr, TrafficRules};
    Wreck object;
    CFlightModel model(&object);
    object.model = &model;
    mesh.m_pParts[0].m_nSlot = 5;
    CMeshPart* part = &mesh.m_pParts[0];
    INT offset[3] = {0, 0, 0};
    // The index 4 is not looked up in the mesh, which has one part; it reaches GetPartOffset and
    // gives 4 * 10 = 40. The part itself is handed over by pointer.
    EXPECT_EQ(1, FilterModelPart(&mesh, 4, offset, &object, &part));
    EXPECT_EQ(40, offset[0]);
    EXPECT_EQ(20, offset[1]);
    EXPECT_EQ(30, offset[2]);
}

} // namespace

namespace {

// A closed box of +-10 file units (+-160 in drawing units).
std::string BoxModel()
{
    CMesh mesh;
    mesh.m_nRadius = 0;
    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc(6, sizeof(CMeshPart));
    mesh.m_nParts = 6;
    // The corners run so that the cross product of successive edges points out of the box, in
    // agreement with the normal at the same index below. Reordering either table alone would break
    // that match.
    const CMeshVertex faces[6][4] = {
        {{-10, -10, 10}, {10, -10, 10}, {10, 10, 10}, {-10, 10, 10}},
        {{-10, -10, -10}, {-10, 10, -10}, {10, 10, -10}, {10, -10, -10}},
        {{-10, 10, -10}, {-10, 10, 10}, {10, 10, 10}, {10, 10, -10}},
        {{-10, -10, -10}, {10, -10, -10}, {10, -10, 10}, {-10, -10, 10}},
        {{10, -10, -10}, {10, 10, -10}, {10, 10, 10}, {10, -10, 10}},
        {{-10, -10, -10}, {-10, -10, 10}, {-10, 10, 10}, {-10, 10, -10}},
    };
    const CMeshVertex normals[6] = {{0, 0, 127}, {0, 0, -127}, {0, 127, 0}, {0, -127, 0}, {127, 0, 0}, {-127, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        // Gives the face its normal and one of its own corners as a point on its plane; the four
        // corners follow.
        mesh.m_pParts[i].Init(5, normals[i], faces[i][0]);
        mesh.m_pParts[i].SetVertices(faces[i], 4);
    }
    CMemoryStream stream;
    EXPECT_TRUE(mesh.Write(&stream));
    // The length is passed explicitly because the data is binary and may contain zero bytes, at
    // which a plain C string would end.
    return std::string((const char*)stream.m_pBuffer, stream.m_nSize);
}

TEST(PointInsideObject, BoxContainsItsInsideOnly)
{
    BuildFixedPointTables();
    plat::SetResourceBundle(&g_ProgramResources);
    TempDir dir;
    // The folder name has to end in a separator, and it must be set before GetModel looks for the
    // file.
    g_ProgramFolder = CWString((dir.WidePath() + u"\\").c_str());
    dir.Write("models/CAJA.ob3", BoxModel());
    {
        // Written as CAJA and asked for as caja, so the lookup has to cope with the difference in
        // case. The inner block ends the object's life before FreeAllModels releases the model it
        // uses.
        CObject3D object(GetModel(u"caja"), 0, 0, 0);
        object.Rotate(0, 0, 3000);
        EXPECT_EQ(1, IsPointInsideObject(nullptr, &object, 10, 5, -20));
        EXPECT_EQ(1, IsPointInsideObject(nullptr, &object, 0, 0, 0));
        EXPECT_EQ(0, IsPointInsideObject(nullptr, &object, 200, 5, 0));
        EXPECT_EQ(0, IsPointInsideObject(nullptr, &object, 0, 100, 0));
        // An object without a model contains no point, not even its own origin.
        CObject3D empty;
        EXPECT_EQ(0, IsPointInsideObject(nullptr, &empty, 0, 0, 0));
    }
    FreeAllModels();
    g_ProgramFolder = CWString();
}

} // namespace
