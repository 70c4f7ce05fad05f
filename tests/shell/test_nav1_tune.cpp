// The program itself, headless: tests/scripts/nav1_tune.keys turns the
// Cessna 150's panel to its radio page and drags the NAV1 readout to La
// Guardia's VOR. Against a run that only turns the page, the NAV1 readout
// and the DME (now a distance, before "...") changed and the other radios
// did not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

// Each run has a program folder of its own.
std::vector<uint32_t> RunScript(const std::string& name, const std::string& keys)
{
    TempDir dir;
    const std::string folder = CopyProgramFolder(dir);
    const std::string shot = dir.File(name + ".png");
    EXPECT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", folder,
                          "--registry", dir.File(name + ".registry"), "--seconds", "9", "--keys", keys,
                          "--screenshot", shot}),
              0);
    int w = 0, h = 0;
    std::vector<uint32_t> screen;
    EXPECT_TRUE(plat::ReadPngRgb(shot, &w, &h, &screen));
    EXPECT_EQ(w, 176);
    EXPECT_EQ(h, 220);
    return screen;
}

// Pixels that differ inside columns x1..x2-1 and rows y1..y2-1.
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            n += a[static_cast<size_t>(y * 176 + x)] != b[static_cast<size_t>(y * 176 + x)];
    return n;
}

TEST(Nav1TuneScenario, TheKnobDragsTuneNav1AndTheDmeShowsTheDistance)
{
    TempDir dir;
    const std::string pages = dir.File("pages.keys");
    std::ofstream(pages) << "3000 tap 170 135\n4000 tap 170 135\n";
    const std::vector<uint32_t> untuned = RunScript("untuned", pages);
    const std::vector<uint32_t> tuned =
        RunScript("tuned", std::string(TARVEX_SOURCE_DIR) + "/tests/scripts/nav1_tune.keys");
    ASSERT_EQ(untuned.size(), tuned.size());
    ASSERT_FALSE(untuned.empty());
    // The panel's rows are the last 72 above the soft-key bar: the radio
    // page's windows lie 27 rows into it.
    const int top = 200 - 72;
    EXPECT_GT(Differences(untuned, tuned, 28, top + 27, 80, top + 37), 10) << "NAV1 readout";
    EXPECT_GT(Differences(untuned, tuned, 84, top + 27, 126, top + 37), 10) << "DME";
    EXPECT_EQ(Differences(untuned, tuned, 0, top + 38, 126, top + 71), 0) << "NAV2, COM and ADF";
}

} // namespace
