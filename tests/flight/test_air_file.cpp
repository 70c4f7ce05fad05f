// The aircraft description file: the writer's files read back field by
// field, hostile files refused, and what loading copies into the flight
// model.
#include <cstring>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

#include "flight/air_file.h"
#include "flight/engines.h"
#include "platform/resources.h"
#include "tests/flight/flight_fixture.h"
#include "tools/datagen/aircraft_source.h"

namespace {

// The baseline of the tests below: it parses as Ok, so a refusal after one field is changed can be
// put down to that field. Values differ from one another where a test must tell which field or
// element was read.
AirImage Sample()
{
    AirImage image;
    image.SetF32(air::Mass, 650.0f);
    image.SetF32(air::Inertia, 7000.0f);
    image.SetF32(air::WingIncidence, 0.04f);
    image.SetF32(air::Dihedral, 0.05f);
    image.SetF32(air::TailArm, 4.5f);
    image.SetF32(air::TailLiftSlope, 10.0f);
    image.SetF32(air::Size, 2.0f);
    image.SetF32(air::CentreOfGravity, 0.1f);
    image.SetF32(air::BellyContact, 0.3f);
    image.SetF32(air::FuelCapacity, 30.0f);
    image.SetF32(air::FuelShare, 20.0f);
    // Written as 0 on purpose: loading takes 0 as "use the default", and the flight model then
    // shows 1.0.
    image.SetF32(air::FlapMax, 0.0f);
    image.SetI32(air::EngineCount, 3);
    // The per-engine fields are arrays of 4-byte floats. The thrusts become 1, 2, 3 and the
    // vertical references 0.5, 1.0, 1.5, so each value names its engine.
    for (int i = 0; i < 3; i++) {
        image.SetF32(air::EngineMaxThrust + 4 * i, 1.0f + i);
        image.SetF32(air::EngineVerticalRef + 4 * i, 0.5f * (i + 1));
    }
    // The table's entry count stands 96 bytes into it. Loading must bring this 2 through to the
    // flight model's table; a count of 9 is refused below.
    image.SetI32(air::EngineTable + 96, 2);
    image.SetF32(air::EngineTable + 32 + 4, 500.0f);
    image.SetText(air::ModelName, 64, "MODEL");
    image.SetText(air::Description, 512, "A test aircraft");
    image.SetText(air::SoundFlaps, 16, "MYFLAPS");
    image.SetText(air::TowPlane, 16, "TUG");
    image.SetText(air::SecondName, 16, "SECOND");
    // The first word of the first parameter set is its mode word and the float 36 bytes on its
    // vertical speed setting. After a load the autopilot holds both, 7 and 55.0.
    image.SetI32(air::ParameterSets, 7);
    image.SetF32(air::ParameterSets + 36, 55.0f);
    // Two steps of three 4-byte words, 24 bytes in the file. The offset worked out in
    // HostileFilesAreRefused counts them, as it does the two guns and the auxiliary element, so
    // adding any here moves that offset.
    image.programs[0] = {{1, 2, 3}, {4, 5, 6}};
    image.guns.resize(2);
    image.guns[0][32] = 100;
    AirAuxElement keel;
    keel.kind = 1;
    keel.position[0] = 1.5f;
    keel.p[0] = 2.5f;
    image.aux.push_back(keel);
    AirPanel panel;
    panel.needles.resize(2);
    panel.cards.resize(1);
    image.panels.push_back(panel);
    return image;
}

// The writer's bytes as a string, so that tests can patch and cut them. The range constructor
// keeps zero bytes, where one from a C string would stop at the first.
std::string Bytes(const AirImage& image)
{
    const std::vector<uint8_t> b = WriteAir(image);
    return std::string(b.begin(), b.end());
}

// Uses a new CAirFile for each call, so nothing from an earlier parse can affect the result. The
// length goes along with the pointer, which is how a short or empty input is noticed.
int Parse(const std::string& bytes)
{
    CAirFile file;
    return file.Parse(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
}

} // namespace

TEST(AirFile, RoundTripThroughTheWriter)
{
    const std::string bytes = Bytes(Sample());
    CAirFile file;
    ASSERT_EQ(file.Parse(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()), CAirFile::Ok);
    EXPECT_EQ(file.F32(air::Mass), 650.0f);
    EXPECT_STREQ(file.Text(air::ModelName), "MODEL");
    EXPECT_EQ(file.GetGunCount(), 2);
    EXPECT_EQ(file.GetAuxCount(), 1);
    ASSERT_EQ(file.m_Programs[0].GetSize(), 2);
    EXPECT_EQ(file.m_Programs[0][1].words[2], 6);
    EXPECT_EQ(file.m_Programs[1].GetSize(), 0);
    ASSERT_EQ(file.m_Panels.size(), 1u);
    // Needles and cards are kept as raw bytes, 64 to a needle and 68 to a card, so these sizes are
    // bytes and not record counts.
    EXPECT_EQ(file.m_Panels[0].needles.size(), 2u * 64);
    EXPECT_EQ(file.m_Panels[0].cards.size(), 68u);
}

TEST(AirFile, LoadCopiesTheFileIntoTheFlightModel)
{
    AircraftFolder folder;
    folder.Write("sample", Sample());
    TestAircraft a;
    // Set before the load so that the check at the end can tell "left alone" from "cleared": the
    // file itself carries MYFLAPS.
    a.fm->m_SoundNames[CFlightModel::SoundFlaps] = u"OLDFLAPS";
    a.Load("sample");
    CFlightModel& fm = *a.fm;
    EXPECT_EQ(fm.m_EmptyMass, 650.0);
    EXPECT_EQ(fm.m_MomentOfInertia, 7000.0);
    // The sign turns on loading. The expected value goes through float because 0.05 has no exact
    // float form, and the plain double would differ by more than the comparison allows.
    EXPECT_DOUBLE_EQ(fm.m_Dihedral, -static_cast<double>(0.05f));
    EXPECT_DOUBLE_EQ(fm.m_TailArm, -4.5);
    // Some fields are scaled on loading: the slope 10 becomes 30, and the size 2 becomes 1.4 on
    // the next line.
    EXPECT_DOUBLE_EQ(fm.m_TailLiftSlope, 30.0);
    EXPECT_DOUBLE_EQ(fm.m_SizeValue, 1.4);
    EXPECT_EQ(fm.m_TailContact, 1);
    // The aircraft starts with full tanks: the fuel equals the capacity from the file.
    EXPECT_EQ(fm.m_Fuel, 30.0);
    // Zero fields that mean a default.
    EXPECT_EQ(fm.m_FlapMax, 1.0);
    EXPECT_EQ(fm.m_UpdraftFactor, 0.12);
    EXPECT_EQ(fm.m_BrakingFriction, 20.0);
    EXPECT_EQ(fm.m_RollingFriction, 1.0);
    // Only the last engine's vertical reference is used.
    EXPECT_EQ(fm.m_EngineVerticalRef, 1.5);
    EXPECT_EQ(fm.m_nEngines, 3);
    EXPECT_EQ(fm.m_MaxThrust[2], 3.0);
    EXPECT_EQ(fm.m_AutoPilot.m_ModeWord, 7);
    EXPECT_EQ(fm.m_AutoPilot.m_VerticalSpeedSetting, 55.0);
    EXPECT_EQ(fm.m_AutoPilot.m_P2, 70.0);
    EXPECT_EQ(fm.m_AutopilotPrograms[0].GetSize(), 2);
    EXPECT_EQ(fm.m_AuxElements.GetSize(), 1);
    EXPECT_EQ(fm.m_TowPlaneName, u"TUG");
    EXPECT_EQ(fm.m_Description, u"A test aircraft");
    EXPECT_EQ(std::strcmp(fm.m_ModelName, "MODEL"), 0);
    CWString second;
    EXPECT_EQ(fm.GetSecondName(second), 1);
    EXPECT_EQ(second, u"SECOND");
    EXPECT_EQ(fm.m_Adf.m_Frequency, 190.0);
    EXPECT_EQ(fm.m_Nav[3].m_Frequency, 108.0);
    EXPECT_EQ(fm.m_Body.m_Registration, u"N2345M");
    // Without the panel the sound names stay as they were.
    EXPECT_EQ(fm.m_SoundNames[CFlightModel::SoundFlaps], u"OLDFLAPS");
    ASSERT_NE(fm.m_pEngineTables[0], nullptr);
    EXPECT_EQ(fm.m_pEngineTables[0]->count, 2);
}

TEST(AirFile, ReloadingKeepsOneSetOfGunsAndLeavesThePanelImage)
{
    AircraftFolder folder;
    folder.Write("sample", Sample());
    g_AirFile.Clear();
    // A marker in the global image. Had the load read into that image, this byte would become the
    // M of MODEL.
    g_AirFile.m_Header[air::ModelName] = 'P';
    TestAircraft a;
    a.Load("sample");
    a.Load("sample");
    EXPECT_EQ(a.fm->m_Guns.GetSize(), 2);
    // A load without the panel reads into an image of its own: the user's
    // panel keeps reading the global one.
    EXPECT_EQ(g_AirFile.m_Header[air::ModelName], 'P');
    // The global image outlives this test, so the marker is removed for the tests that follow in
    // the same process.
    g_AirFile.Clear();
}

// Tells the two refusals apart. Without the two magic bytes the result is NotFound; once they
// match, a bad value, a bad count or a missing end gives Invalid.
TEST(AirFile, HostileFilesAreRefused)
{
    struct Case {
        const char* what;
        void (*spoil)(AirImage&);
        int expected;
    };
    const Case cases[] = {
        {"version", [](AirImage& i) { i.SetI32(0, 257); }, CAirFile::Invalid},
        {"five engines", [](AirImage& i) { i.SetI32(air::EngineCount, 5); }, CAirFile::Invalid},
        {"negative engines", [](AirImage& i) { i.SetI32(air::EngineCount, -1); }, CAirFile::Invalid},
        {"17 channels", [](AirImage& i) { i.SetI32(air::AnimationCount, 17); }, CAirFile::Invalid},
        {"9 visibility records", [](AirImage& i) { i.SetI32(air::VisibilityCount, 9); }, CAirFile::Invalid},
        {"wing table of 9", [](AirImage& i) { i.SetI32(air::WingAirfoil + 96, 9); }, CAirFile::Invalid},
        {"engine table of 9", [](AirImage& i) { i.SetI32(air::EngineTable + 96, 9); }, CAirFile::Invalid},
        // The names of files are cut at their fields and looked up; the
        // loaders of models and sounds report what is not there.
        {"unterminated model", [](AirImage& i) { std::memset(&i.header[air::ModelName], 'A', 64); },
         CAirFile::Ok},
        {"unterminated shadow", [](AirImage& i) { std::memset(&i.header[air::ShadowModel], 'A', 16); },
         CAirFile::Ok},
        {"unterminated sound", [](AirImage& i) { std::memset(&i.header[air::SoundEngine], 'A', 16 * 8); },
         CAirFile::Ok},
        {"unterminated description",
         [](AirImage& i) { std::memset(&i.header[air::Description], 'A', 512); }, CAirFile::Invalid},
        {"unterminated tow plane", [](AirImage& i) { std::memset(&i.header[air::TowPlane], 'A', 16); },
         CAirFile::Invalid},
        {"mass 0", [](AirImage& i) { i.SetF32(air::Mass, 0.0f); }, CAirFile::Invalid},
        {"inertia 0", [](AirImage& i) { i.SetF32(air::Inertia, 0.0f); }, CAirFile::Invalid},
        // Below 0 every force would turn around.
        {"negative mass", [](AirImage& i) { i.SetF32(air::Mass, -650.0f); }, CAirFile::Invalid},
        {"negative inertia", [](AirImage& i) { i.SetF32(air::Inertia, -1.0f); }, CAirFile::Invalid},
        {"maximum RPM below idle",
         [](AirImage& i) {
             // One below idle is refused, while the next case shows that equal values pass: the
             // rule is maximum >= idle.
             i.SetF32(air::MaxRpm, 599.0f);
             i.SetF32(air::IdleRpm, 600.0f);
         },
         CAirFile::Invalid},
        {"maximum RPM at idle",
         [](AirImage& i) {
             i.SetF32(air::MaxRpm, 600.0f);
             i.SetF32(air::IdleRpm, 600.0f);
         },
         CAirFile::Ok},
        {"fuel share 100", [](AirImage& i) { i.SetF32(air::FuelShare, 100.0f); }, CAirFile::Invalid},
    };
    for (const Case& c : cases) {
        AirImage image = Sample();
        c.spoil(image);
        EXPECT_EQ(Parse(Bytes(image)), c.expected) << c.what;
    }
    const std::string good = Bytes(Sample());
    EXPECT_EQ(Parse(good), CAirFile::Ok);
    // Counts beyond the file's end, and short files.
    struct Patch {
        // These counts are patched into the finished bytes, not set in the image, so that they
        // disagree with the records that really follow. File offsets are header offsets plus 2 for
        // the magic.
        const char* what;
        int fileOffset;
        int32_t value;
    };
    // The sample holds two guns, one auxiliary element and one panel. The huge count also tries
    // the size arithmetic: 0x7FFFFFFF elements of 64 bytes do not fit in 32 bits.
    const Patch patches[] = {
        {"guns beyond the end", 2 + air::GunCount, 1000000},
        {"negative guns", 2 + air::GunCount, -1},
        {"huge auxiliary count", 2 + air::AuxCount, 0x7FFFFFFF},
        {"panels beyond the end", 2 + air::PanelCount, 3},
        {"negative panels", 2 + air::PanelCount, -5},
    };
    for (const Patch& p : patches) {
        std::string bytes = good;
        std::memcpy(&bytes[static_cast<size_t>(p.fileOffset)], &p.value, 4);
        EXPECT_EQ(Parse(bytes), CAirFile::Invalid) << p.what;
    }
    // A panel's needle count beyond the end: the first panel follows the
    // single program's two entries.
    {
        std::string bytes = good;
        // Magic 2, header 2468, two guns of 52, one auxiliary element of 64 and two program steps
        // of 12 add up to 2662. The needle count is 84 bytes into the panel, at 2746.
        const size_t panel = 2 + 2468 + 2 * 52 + 64 + 2 * 12;
        const int32_t needles = 1000;
        std::memcpy(&bytes[panel + 84], &needles, 4);
        EXPECT_EQ(Parse(bytes), CAirFile::Invalid);
    }
    // A single missing byte is enough, which shows that the last record is checked up to its end.
    EXPECT_EQ(Parse(good.substr(0, good.size() - 1)), CAirFile::Invalid) << "short";
    EXPECT_EQ(Parse(good.substr(0, 100)), CAirFile::Invalid) << "short header";
    EXPECT_EQ(Parse(std::string("\x52\x45") + good.substr(2)), CAirFile::NotFound) << "magic";
    EXPECT_EQ(Parse(std::string()), CAirFile::NotFound) << "empty";
}

TEST(AirFileDeathTest, RefusedFilesEndTheProgramWithTheirBox)
{
    // In this style the child process runs the test again from its start up to the death
    // statement, so the resource bundle and the aircraft files must be set up inside the test
    // body, ahead of the first EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    plat::SetResourceBundle(&g_ProgramResources);  // the model cache's text
    struct Case {
        const char* name;
        void (*spoil)(AirImage&);
        const char* box;
    };
    // The box text is a regular expression matched against what the child writes to stderr. In the
    // last case the plain dot stands for the path separator and the escaped one for a real dot.
    const Case cases[] = {
        {"engines", [](AirImage& i) { i.SetI32(air::EngineCount, 9); }, "Version invalid"},
        {"negmass", [](AirImage& i) { i.SetF32(air::Mass, -1.0f); }, "Version invalid"},
        {"neginertia", [](AirImage& i) { i.SetF32(air::Inertia, -7000.0f); }, "Version invalid"},
        {"rpm",
         [](AirImage& i) {
             i.SetF32(air::MaxRpm, 500.0f);
             i.SetF32(air::IdleRpm, 600.0f);
         },
         "Version invalid"},
        // The shadow model of a name cut at its 16 bytes is not there.
        {"shadow", [](AirImage& i) { std::memset(&i.header[air::ShadowModel], 'S', 16); },
         "models.SSSSSSSSSSSSSSSS\\.ob3 not found"},
    };
    AircraftFolder folder;
    for (const Case& c : cases) {
        AirImage image = Sample();
        c.spoil(image);
        folder.Write(c.name, image);
    }
    folder.WriteBytes("nomagic", "XX");
    // One aircraft serves all the cases because each load runs in a child process and leaves the
    // parent's object untouched.
    TestAircraft a;
    for (const Case& c : cases)
        EXPECT_EXIT(a.Load(c.name), ::testing::ExitedWithCode(255), c.box) << c.name;
    // A file without the magic ends with the same box as one that does not exist.
    EXPECT_EXIT(a.Load("nomagic"), ::testing::ExitedWithCode(255), "File not found");
    EXPECT_EXIT(a.Load("missing"), ::testing::ExitedWithCode(255), "File not found");
}

// An autopilot set's program in the aircraft source reaches the flight
// model entry by entry (the Rallye's tow program, set 2); a step that is not
// [type, a, b] is refused.
TEST(AirFile, TheSourcesProgramTableReachesTheFlightModel)
{
    AircraftFolder folder;
    TestAircraft a;
    a.Load(folder.WriteSource("rallye"));
    const CAutopilotProgram& program = a.fm->m_AutopilotPrograms[2];
    ASSERT_EQ(program.GetSize(), 4);
    const int types[] = {0, 3, 0, 4};
    const float firsts[] = {600.0f, 0.0f, 100.0f, 60.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(program[i].words[0], types[i]) << i;
        // The words are integers, and a step's second word holds the bits of a float. Copying the
        // bytes recovers 600.0, where a conversion would turn the bit pattern into a huge number.
        float f = 0.0f;
        std::memcpy(&f, &program[i].words[1], sizeof f);
        EXPECT_EQ(f, firsts[i]) << i;
    }
    EXPECT_EQ(a.fm->m_AutopilotPrograms[0].GetSize(), 0);

    const std::string bad = folder.Dir().File("bad.toml");
    {
        std::ifstream in(std::string(TARVEX_SOURCE_DIR) + "/data/aircraft/rallye.toml");
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find("program = [[0, 600.0, 0.0]");
        // Guards the replace below, which would throw on npos. It also fails here if the program
        // line in rallye.toml is reworded, so that text and this test must change together.
        ASSERT_NE(at, std::string::npos);
        s.replace(at, std::strlen("program = [[0, 600.0, 0.0]"), "program = [[0, 600.0]");
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before ReadAircraftSource opens it.
        std::ofstream(bad) << s;
    }
    AircraftSource source;
    std::string error;
    EXPECT_FALSE(ReadAircraftSource(bad, source, error));
    EXPECT_EQ(error, "a program step is [type, a, b]");
}
