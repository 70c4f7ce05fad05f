// The flight-test bench's figures of the aircraft of the program folder,
// each inside the band of its handbook (the winch sailplane in the
// sailplane's): the same manoeuvres that `flighttest` flies, simulated
// minutes with nothing drawn.
#include <gtest/gtest.h>

#include "core/datafile.h"
#include "render/model.h"
#include "tools/flighttest/bands.h"
#include "tools/flighttest/manoeuvres.h"

namespace {

// Flies the bench's manoeuvres for each listed aircraft and reports every figure that misses its
// band. The fixture points the global program folder at the build's output for the flight, then
// frees the models and restores the folder. The remaining tests check the tool itself, with an
// unknown aircraft and with invented figures.
class FlightBench : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        saved_ = g_ProgramFolder;
        g_ProgramFolder = CWString(TARVEX_BIN_DIR "/");
    }
    void TearDown() override
    {
        FreeAllModels();
        g_ProgramFolder = saved_;
    }

private:
    CWString saved_;
};

TEST_P(FlightBench, EveryFigureInsideItsBand)
{
    const std::string aircraft = GetParam();
    const std::vector<flighttest::Figure> figures = flighttest::FlyAll(aircraft);
    ASSERT_FALSE(figures.empty()) << aircraft << " or its model did not load";
    // Without bands there would be nothing to miss, and the loop below would pass without checking
    // anything.
    ASSERT_FALSE(flighttest::BandsOf(aircraft).empty());
    // ADD_FAILURE does not stop the test, so one run lists all the misses.
    for (const std::string& miss : flighttest::MissedBands(aircraft, figures))
        ADD_FAILURE() << aircraft << ": " << miss;
}

INSTANTIATE_TEST_SUITE_P(Aircraft, FlightBench,
                         testing::Values("Cessna 150", "Sailplane", "Sailplane winch", "Socata Rallye"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest names may not contain spaces: "Cessna 150" becomes
                             // "Cessna_150".
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

TEST(FlightBenchTool, AnAircraftThatIsNotThereGivesNoFigures)
{
    const CWString saved = g_ProgramFolder;
    g_ProgramFolder = CWString(TARVEX_BIN_DIR "/");
    // A non-fatal check, so the folder is restored even when it fails.
    EXPECT_TRUE(flighttest::FlyAll("No Such Aircraft").empty());
    g_ProgramFolder = saved;
}

TEST(FlightBenchTool, AMissedBandIsNamed)
{
    // glide_kias is left out on purpose and the stall speed is too high; the other two figures lie
    // inside their bands.
    std::vector<flighttest::Figure> figures = {{"stall_kias", 60.0, "kt"}, {"glide_ratio", 30.0, "x"},
                                               {"min_sink_fpm", 150.0, "ft/min"}};
    const std::vector<std::string> missed = flighttest::MissedBands("Sailplane", figures);
    // Fatal, since both entries are indexed next. The missing figure is expected first, although
    // the stall speed leads the input.
    ASSERT_EQ(missed.size(), 2u);
    EXPECT_NE(missed[0].find("glide_kias missing"), std::string::npos) << missed[0];
    EXPECT_NE(missed[1].find("stall_kias 60.0 outside 30..40"), std::string::npos) << missed[1];
}

}  // namespace
