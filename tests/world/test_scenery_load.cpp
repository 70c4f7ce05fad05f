// Building a world from a scenery file: objects and their overrides, the
// tree split, localisers, stations, and the fatal paths of bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/utf8.h"
#include "tests/world/world_fixture.h"
#include "world/atc_station.h"
#include "world/object3d.h"
#include "world/world.h"

namespace {

// Writes small scenery files into a temporary program folder, builds a CWorld from each and checks
// either the finished world or the way the program ends. LoadFixture puts together one scenery
// whose odd values each have a matching check after loading, and CountType and FindAt search the
// object tree for the results. Files that must be refused are loaded under EXPECT_EXIT, in a child
// process, so the exit does not end the test run. Malformed ground grids are the exception: the
// world is still built, without a grid, and the reason goes to stderr.
int CountType(CObjectTreeNode& node, int type)
{
    int n = 0;
    // A node that has been split can still hold objects that fit neither child, so its own list is
    // counted before the children.
    for (int i = 0; i < node.m_nCount; ++i)
        n += node.m_pObjects[i]->GetType() == type;
    if (node.m_pChildA)
        n += CountType(*node.m_pChildA, type);
    if (node.m_pChildB)
        n += CountType(*node.m_pChildB, type);
    return n;
}

// Searches a node before its children and returns the first match, or null. Height is not
// compared. The type is part of the key because objects of different types may share a position.
CObject3D* FindAt(CObjectTreeNode& node, int x, int z, int type)
{
    for (int i = 0; i < node.m_nCount; ++i) {
        CObject3D* o = node.m_pObjects[i];
        if (o->m_x == x && o->m_z == z && o->GetType() == type)
            return o;
    }
    for (CObjectTreeNode* child : {node.m_pChildA, node.m_pChildB})
        if (child)
            if (CObject3D* o = FindAt(*child, x, z, type))
                return o;
    return nullptr;
}

SceneryData LoadFixture()
{
    // MinimalScenery brings no objects of its own, so objects[i] below is the house at (10000 * i,
    // 5000 * i), which is how the tests find it again.
    SceneryData s = MinimalScenery();
    // 120 houses on a line, so the root must split.
    for (int i = 0; i < 120; ++i)
        s.objects.push_back(MakeObject("HOUSE", 10000 * i, 5000 * i, 0));
    // The next few values lie outside what an object can hold: repeats of 0 and -3 have to load as
    // 1, 300 as 255, and the size 0x105 as its low byte, 5.
    s.objects[0].record.repeatU = 0;
    s.objects[0].record.repeatV = -3;
    s.objects[1].record.repeatU = 300;
    s.objects[1].record.size = 0x105;
    s.objects[2].record.model[0] = 0;
    std::strcpy(s.objects[2].record.model, "WATERTOWER");
    // One extra part with two marked values, the colour and one coordinate, which are enough to
    // show that the parts were read from the right place.
    ScnObjectPart part{};
    part.vertexCount = 3;
    part.colour = 7;
    part.vertices[1][0] = 10;
    s.objects[2].parts.push_back(part);
    s.objects[3].record.y = 4800;

    ScnNavaid vor{};
    std::strcpy(vor.ident, "ABC");
    vor.kind = NAVAID_VOR;
    vor.frequency = 113.4f;
    s.navaids.push_back(vor);

    ScnAirport a = MakeAirport("KAAA", 0, 0);
    a.runwayCount = 2;
    // Equal frequencies at both ends make one navaid with a back course; different ones, as on the
    // next runway, make two. The headings are in tens of degrees.
    a.runways[0] = MakeRunway(9, 5000, 110.3f, 110.3f);  // one shared localiser
    a.runways[1] = MakeRunway(18, 3000, 109.1f, 109.3f); // two localisers
    a.runways[1].dz = 100;
    // Clearance is left at 0 on purpose: the world fills it in, and the test checks with what.
    a.tower = 118.1f;
    a.ground = 121.7f;
    a.atis = 127.1f;
    a.approx = 124.0f;
    a.depart = 125.0f;
    std::strcpy(a.building, "HANGAR");
    // Assigning replaces the airports that MinimalScenery brought, so KAAA is m_pAirports[0] in
    // the loaded world.
    s.airports = {a};

    // With no runways to place a building beside, this airport shows the fallback to its own
    // position.
    ScnAirport b = MakeAirport("KBBB", 2000000, -300000);
    b.multicom = 122.9f;
    std::strcpy(b.building, "HANGAR");
    s.airports.push_back(b);
    return s;
}

// GoogleTest makes a new fixture for each test, so each one starts with a folder of its own and no
// scenery from another test.
class SceneryLoadTest : public ::testing::Test {
protected:
    WorldFolder folder;
};

TEST_F(SceneryLoadTest, BuildsObjectsAirportsNavaidsAndStations)
{
    folder.WriteScenery("fixture", LoadFixture());
    CWorld world(u"fixture", u"Cessna 150", 1);

    // Objects: 120 scenery objects, two runways, one building per airport,
    // the user aircraft.
    EXPECT_EQ(CountType(world.m_Root, OBJECT_SCENERY), 121);  // and "CHAF"
    EXPECT_EQ(CountType(world.m_Root, OBJECT_RUNWAY), 2);
    EXPECT_EQ(CountType(world.m_Root, OBJECT_BUILDING), 2);
    EXPECT_EQ(CountType(world.m_Root, OBJECT_USER), 1);

    CObject3D* first = FindAt(world.m_Root, 0, 0, OBJECT_SCENERY);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nRepeatU, 1);
    EXPECT_EQ(first->m_nRepeatV, 1);
    CObject3D* second = FindAt(world.m_Root, 10000, 5000, OBJECT_SCENERY);
    ASSERT_NE(second, nullptr);
    // Keeping only the low byte of 300 would have given 44.
    EXPECT_EQ(second->m_nRepeatU, 255) << "repeats above 255 are clamped, not wrapped";
    EXPECT_EQ(second->m_nSizeOverride, 5);
    CObject3D* tower = FindAt(world.m_Root, 20000, 10000, OBJECT_SCENERY);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->m_nParts, 1);
    EXPECT_EQ(tower->m_pParts[0].colour, 7);
    EXPECT_EQ(tower->m_pParts[0].vertices[1][0], 10);
    EXPECT_EQ(FindAt(world.m_Root, 30000, 15000, OBJECT_SCENERY)->m_y, 4800);
    // A heading of 0 is a quarter turn: the x axis points to -z.
    EXPECT_EQ(first->m_XAxis.z, -32767);

    // The tree is split and its root accepts anything.
    EXPECT_NE(world.m_Root.m_pChildA, nullptr);
    // The box runs from -2147483647, not from the lowest 32-bit value, which keeps it symmetric
    // about 0.
    EXPECT_EQ(world.m_Root.m_x0, -2147483647);
    EXPECT_EQ(world.m_Root.m_x1, 2147483647);

    // The airport without runways has its building at its own position.
    EXPECT_NE(FindAt(world.m_Root, 2000000, -300000, OBJECT_BUILDING), nullptr);

    // Navaids: the file's VOR, then the localisers.
    ASSERT_EQ(world.m_nNavaids, 4);
    // The order is fixed: navaids from the file first, then the localisers runway by runway, the
    // near end before the far end. The indices below rely on it.
    EXPECT_STREQ(world.m_pNavaids[0].ident, "ABC");
    const ScnNavaid& shared = world.m_pNavaids[1];
    EXPECT_EQ(shared.kind, NAVAID_LOCALIZER);
    EXPECT_FLOAT_EQ(shared.frequency, 110.3f);
    EXPECT_EQ(shared.backCourse, 1);
    const ScnNavaid& end1 = world.m_pNavaids[2];
    const ScnNavaid& end2 = world.m_pNavaids[3];
    EXPECT_FLOAT_EQ(end1.frequency, 109.1f);
    EXPECT_FLOAT_EQ(end2.frequency, 109.3f);
    EXPECT_EQ(end1.backCourse, 0);
    EXPECT_EQ(end2.backCourse, 0);
    // Class of 3000 ft: int(log2(96)) = 6.
    EXPECT_EQ(end1.glideOffset, 6 * 1040384);
    // The far end has the same offset with the opposite sign, as it is approached from the other
    // side.
    EXPECT_EQ(end2.glideOffset, -6 * 1040384);
    // Courses are in radians: heading 18 is 180 degrees, or about 3.14159.
    EXPECT_FLOAT_EQ(end1.course, (float)(18 * 0.17453292777777776));
    EXPECT_FLOAT_EQ(end2.course, 0.0f) << "heading 18 + 18 wraps to 0";

    // Stations on their frequencies.
    struct Case {
        float frequency;
        const char16_t* type;
    };
    // The fixture names six of these frequencies; 121.45 and 108.11 come with the world. Approach
    // and departure both report the type APPRX, and only the station on 121.45 is a DEPAT.
    const Case cases[] = {
        {121.45f, u"DEPAT"}, {108.11f, u"TOW"},   {118.1f, u"TWR"},  {121.7f, u"GRND"},
        {127.1f, u"ATIS"},   {124.0f, u"APPRX"}, {125.0f, u"APPRX"}, {122.9f, u"MCOMM"},
    };
    for (const Case& c : cases) {
        CAtcStation* station = FindStationByFrequency(c.frequency);
        ASSERT_NE(station, nullptr) << c.frequency;
        // Wrapped in strings because comparing the two char16_t pointers would compare addresses,
        // not text.
        EXPECT_EQ(std::u16string(station->GetTypeName()), std::u16string(c.type)) << c.frequency;
    }
    // Eight in all, so the frequencies left at 0 made no stations.
    EXPECT_EQ(g_StationMap.GetCount(), 8);
    EXPECT_EQ(FindStationByFrequency(118.1f)->GetAirport(), &world.m_pAirports[0]);
    // The file gave no clearance frequency, so the airport receives that of the DEPAT station.
    EXPECT_FLOAT_EQ(world.m_pAirports[0].clearance, 121.45f);
}

TEST_F(SceneryLoadTest, SmallSceneryStaysOneNodeAndStationsGoWithTheWorld)
{
    SceneryData s = MinimalScenery();
    for (int i = 0; i < 50; ++i)
        s.objects.push_back(MakeObject("HOUSE", i, i, 0));
    folder.WriteScenery("small", s);
    {
        CWorld world(u"small", nullptr, 1);
        EXPECT_EQ(world.m_Root.m_pChildA, nullptr);
        // The 50 houses and two objects that come with the world, all still in the root because
        // there are too few to split it.
        EXPECT_EQ(world.m_Root.m_nCount, 52);
        EXPECT_NE(FindStationByFrequency(108.11f), nullptr);
        // A null aircraft name selects the Cessna 150.
        EXPECT_EQ(world.m_AircraftName, u"Cessna 150");
        // No clouds by default, four layers 1280000 apart.
        EXPECT_EQ(world.m_Clouds.GetSize(), 0);
        // Layer 3 is the fourth: 4 * 1280000 = 5120000, and its top lies 160000 higher.
        EXPECT_EQ(world.m_Weather.clouds[3].base, 5120000);
        EXPECT_EQ(world.m_Weather.clouds[3].top, 5280000);
    }
    // The world's destructor ran at the brace above and has to take its stations out of the global
    // map.
    EXPECT_EQ(FindStationByFrequency(108.11f), nullptr);
    EXPECT_EQ(g_StationMap.GetCount(), 0);
}

// Patches a 32-bit value at a file offset.
void Patch32(std::vector<uint8_t>& bytes, size_t at, int32_t v)
{
    // Writes the lowest byte first, so 257 becomes 01 01 00 00. The cast to unsigned makes the
    // shift well defined for -1, which becomes four bytes of FF. The caller must keep all four
    // bytes inside the vector.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// The name becomes the scenery's file name, the message is a pattern looked for on stderr, and
// spoil damages a copy of a good file in one place.
struct BadFile {
    const char* name;
    const char* message;
    void (*spoil)(std::vector<uint8_t>& bytes);
};

const size_t kHeader = 2;  // the header follows the magic

// Only a wrong magic counts as "File not found"; a file that begins correctly but does not add up
// is "Version invalid". Refusing both 257 and 259 shows that the version must match exactly. The
// other entries put counts out of range or beyond what the file holds. The lambdas need no
// capture, as kHeader is a constant at namespace scope, and so they convert to plain function
// pointers.
const BadFile kBadFiles[] = {
    {"magic", "File not found", [](std::vector<uint8_t>& b) { b[0] = 0x51; }},
    {"version257", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader, 257); }},
    {"version259", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader, 259); }},
    {"objects", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader + 1776, 1000000); }},
    {"negative", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader + 3268, -1); }},
    {"airports", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader + 3264, 3); }},
    // Every world holds an airport.
    {"noairports", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader + 3264, 0); }},
    {"traffic", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader + 3248, 17); }},
    {"thermals", "Version invalid", [](std::vector<uint8_t>& b) { Patch32(b, kHeader + 1732, 5); }},
    {"runways", "Version invalid",
     [](std::vector<uint8_t>& b) { Patch32(b, b.size() - SCN_AIRPORT_SIZE + 88, 7); }},
    {"parts", "Version invalid",
     [](std::vector<uint8_t>& b) { Patch32(b, kHeader + SCN_HEADER_SIZE + 48, 100000); }},
    {"short", "Version invalid", [](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }},
};

TEST_F(SceneryLoadTest, BadFilesEndWithTheirBox)
{
    SceneryData s = MinimalScenery();
    // The offsets in the table need this object and an airport: "parts" patches the first object
    // record, right behind the header, and "runways" counts back from the end of the file, where
    // the last airport is.
    s.objects.push_back(MakeObject("HOUSE", 0, 0, 0));
    s.airports.push_back(MakeAirport("KAAA", 0, 0));
    const std::vector<uint8_t> good = BuildSceneryFile(s);
    for (const BadFile& bad : kBadFiles) {
        // A fresh copy for each case, so that one fault is tested at a time.
        std::vector<uint8_t> bytes = good;
        bad.spoil(bytes);
        folder.WriteBytes(std::string("scenery/") + bad.name + ".scn", bytes);
        // The names are plain ASCII, so widening them character by character gives valid UTF-16.
        const std::u16string name(bad.name, bad.name + std::strlen(bad.name));
        EXPECT_EXIT(CWorld(name.c_str(), nullptr, 1), ::testing::ExitedWithCode(255), bad.message) << bad.name;
    }
    EXPECT_EXIT(CWorld(u"nowhere", nullptr, 1), ::testing::ExitedWithCode(255), "File not found");
}

TEST_F(SceneryLoadTest, NamedGroundFilesThatAreMissingAreFatal)
{
    SceneryData s = MinimalScenery();
    std::strcpy(s.header.heightMap, "NOMAP");
    folder.WriteScenery("nomap", s);
    EXPECT_EXIT(CWorld(u"nomap", nullptr, 1), ::testing::ExitedWithCode(255), "NOMAP.bmp missing");

    // Starts over, because the height map named above would end the program in this case as well.
    s = MinimalScenery();
    std::strcpy(s.header.clearBand, "NOBAND");
    folder.WriteScenery("noband", s);
    EXPECT_EXIT(CWorld(u"noband", nullptr, 1), ::testing::ExitedWithCode(255), "NOBAND.iab missing");
}

TEST_F(SceneryLoadTest, AnAircraftModelNameThatFillsItsFieldIsAMissingModel)
{
    // The generated Cessna 150 with a 3D-model name of 64 bytes and no end:
    // the name is cut at its field and the model cache reports that model.
    std::string bytes = folder.dir.Read("aircraft/Cessna 150.air");
    // The patch covers bytes 630 to 693; replacing past the end of the string would throw or
    // lengthen the file.
    ASSERT_GT(bytes.size(), 2u + 2468u);
    bytes.replace(2 + 628, 64, std::string(64, 'M'));
    folder.dir.Write("aircraft/Longname.air", bytes);
    folder.WriteScenery("plain", MinimalScenery());
    // Exactly 64 letters followed at once by the extension show that reading stopped at the end of
    // the field and took nothing from the next one. The first dot of the pattern matches the path
    // separator.
    EXPECT_EXIT(CWorld(u"plain", u"Longname", 1), ::testing::ExitedWithCode(255),
                "models." + std::string(64, 'M') + "\\.ob3 not found");
}

TEST_F(SceneryLoadTest, ShortBandImagesAreZeroFilled)
{
    SceneryData s = MinimalScenery();
    std::strcpy(s.header.clearBand, "TINY");
    folder.WriteBytes("ground/TINY.iab", BuildBandImage(4, 4, std::vector<uint8_t>(16, 7)));
    folder.WriteScenery("tiny", s);
    CWorld world(u"tiny", nullptr, 1);
    ASSERT_NE(world.m_pClearBand, nullptr);
    // The band has 16 * 64 = 1024 texels, and the image's 16 are copied in one run. Laid out as a
    // 4 x 4 block in rows of 16, index 15 would be 0 and index 16 would be 7.
    EXPECT_EQ(world.m_pClearBand[15], 7);
    EXPECT_EQ(world.m_pClearBand[16], 0);
    EXPECT_EQ(world.m_pClearBand[1023], 0);
}

// A file named "<name>.iab" in the ground folder.
struct GroundFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The length is passed in because the bytes contain zeros, at which a string function would stop.
std::vector<uint8_t> Raw(const char* bytes, size_t n)
{
    return std::vector<uint8_t>(bytes, bytes + n);
}

TEST_F(SceneryLoadTest, MalformedBandImagesAreRefusedAsMissingOnes)
{
    // NEGATIVE has to fail on its signs, since -16 * -64 is 1024 and matches its data. HUGE claims
    // 900000000 texels, so its sizes must be compared with the file before anything is read by
    // them. CUT is 24 texels short.
    const GroundFile cases[] = {
        {"EMPTY", {}},
        {"TWOBYTES", Raw("\x10\x00", 2)},
        {"NOCOLUMNS", BuildBandImage(0, 64, std::vector<uint8_t>(1024, 5))},
        {"NEGATIVE", BuildBandImage(-16, -64, std::vector<uint8_t>(1024, 5))},
        // Sizes of 30000 x 30000 in a file of 20 texels.
        {"HUGE", BuildBandImage(30000, 30000, std::vector<uint8_t>(20, 7))},
        {"CUT", BuildBandImage(16, 64, std::vector<uint8_t>(1000, 5))},
        // Whole, but more than the 64 rows of 16 texels the band shows.
        {"WIDE", BuildBandImage(32, 64, std::vector<uint8_t>(2048, 5))},
    };
    for (const GroundFile& c : cases) {
        SceneryData s = MinimalScenery();
        std::strcpy(s.header.overcastBand, c.name);
        folder.WriteBytes(std::string("ground/") + c.name + ".iab", c.bytes);
        folder.WriteScenery(c.name, s);
        const std::u16string scenery(c.name, c.name + std::strlen(c.name));
        // A malformed band ends the program with the same message as one that does not exist,
        // unlike a malformed grid.
        EXPECT_EXIT(CWorld(scenery.c_str(), nullptr, 1), ::testing::ExitedWithCode(255),
                    std::string("ground.") + c.name + "\\.iab missing")
            << c.name;
    }
}

TEST_F(SceneryLoadTest, MalformedGridsLeaveNoGridAndSayWhy)
{
    struct Case {
        GroundFile file;
        const char* reason;  // null: the grid is missing, which goes unsaid
    };
    // A mask for three columns would be 2, which reaches columns 0 and 2 but never 1. CUTGRID
    // claims 16384 * 16384 = 268435456 cells and brings 64.
    const Case cases[] = {
        {{"EMPTY", {}}, "the file is shorter than its sizes"},
        {{"TWOBYTES", Raw("\x04\x00", 2)}, "the file is shorter than its sizes"},
        // Three columns: not a power of two, so the masked cell index could
        // not reach every cell.
        {{"ODDGRID", BuildGroundGrid(3, 4, std::vector<uint8_t>(12, 0))}, "its sizes are not powers of two"},
        {{"NEGATIVE", BuildGroundGrid(-4, 4, std::vector<uint8_t>(16, 0))}, "its sizes are not powers of two"},
        {{"CUTGRID", BuildGroundGrid(16384, 16384, std::vector<uint8_t>(64, 1))},
         "the file holds fewer cells than its sizes say"},
        {{"NOGRID", {}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.name);
        SceneryData s = MinimalScenery();
        std::strcpy(s.header.groundGrid, c.file.name);
        // A tile is named so that the null model checked below shows the tiles being left out
        // together with the grid.
        std::strcpy(s.header.tiles[0], "T_FIELD");
        // NOGRID is never written, which makes it the missing file.
        if (c.reason)
            folder.WriteBytes(std::string("ground/") + c.file.name + ".iab", c.file.bytes);
        folder.WriteScenery("grid", s);
        ::testing::internal::CaptureStderr();
        // Declared outside the block because it is compared after the world is gone.
        std::string said;
        {
            CWorld world(u"grid", nullptr, 1);
            // Ends the capture right after the constructor, so only what was said during loading
            // is compared.
            said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(world.m_pGroundGrid, nullptr);
            EXPECT_EQ(world.m_nColumns, 0);
            EXPECT_EQ(world.m_TileModels[0], nullptr);
        }
        if (!c.reason) {
            EXPECT_EQ(said.find("invalid"), std::string::npos) << said;
            continue;
        }
        const std::string line = plat::Utf16ToUtf8(folder.dir.WidePath()) + "\\ground\\" + c.file.name +
                                 ".iab invalid: " + c.reason + "\n";
        // Full equality also shows that loading printed nothing else.
        EXPECT_EQ(said, line);
    }
}

}  // namespace

namespace {

class StarsAndPopulationTest : public ::testing::Test {
protected:
    void SetUp() override { folder.WriteScenery("plain", MinimalScenery()); }
    WorldFolder folder;
};

TEST_F(StarsAndPopulationTest, StarCatalogueOrRandomStars)
{
    {
        CWorld world(u"plain", nullptr, 1);
        // No catalogue: 90 random directions of the upper sky, those with
        // y above 0 kept.
        EXPECT_GT(world.m_Stars.GetSize(), 80);
        // A direction with y at 0 or below is dropped, so the count may fall a little short of 90
        // but cannot pass it.
        EXPECT_LE(world.m_Stars.GetSize(), 90);
        for (int i = 0; i < world.m_Stars.GetSize(); ++i)
            EXPECT_GT(world.m_Stars[i].y, 0);
    }
    // The file now exists, which is enough to rule out random stars even though it lists none.
    folder.WriteBytes("stars.dat", BuildStarCatalogue({}));
    {
        CWorld world(u"plain", nullptr, 1);
        EXPECT_EQ(world.m_Stars.GetSize(), 0) << "an empty catalogue gives no stars, not random ones";
    }
    std::vector<std::array<int32_t, 3>> stars;
    // The vectors differ in length, from about 5000 upwards, so the length check below shows that
    // loading scales them to 32767.
    for (int i = 0; i < 40; ++i)
        stars.push_back({1000 * (i - 20), 5000, 300 * i});
    folder.WriteBytes("stars.dat", BuildStarCatalogue(stars));
    {
        CWorld world(u"plain", nullptr, 1);
        EXPECT_GT(world.m_Stars.GetSize(), 0);
        EXPECT_LT(world.m_Stars.GetSize(), 40) << "each star is turned at random; those below are dropped";
        for (int i = 0; i < world.m_Stars.GetSize(); ++i) {
            const VectorQ15& v = world.m_Stars[i];
            const double length = std::sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z);
            // The margin of 400, a little over one percent, leaves room for rounding in the
            // fixed-point scaling and turning.
            EXPECT_NEAR(length, 32767.0, 400.0);
            EXPECT_GT(v.y, 0);
        }
    }
}

TEST_F(StarsAndPopulationTest, AnUnpopulatedWorldHasNoStationsNorTraffic)
{
    // The last argument is 0 here: even the station on 108.11, found in the populated worlds
    // above, must be absent.
    CWorld world(u"plain", nullptr, 0);
    EXPECT_EQ(g_StationMap.GetCount(), 0);
    EXPECT_EQ(FindStationByFrequency(108.11f), nullptr);
    EXPECT_EQ(world.m_pTraffic, nullptr);
}

}  // namespace
