// A whole headless run, as CI runs the program: the demo started with a key
// script, --seconds and --screenshot, and the pictures it leaves checked.
// Also main's option handling (unknown options, bad scripts).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/png.h"
#include "tests/support/tempdir.h"

namespace {

const std::string kDemo = std::string(TARVEX_TESTS_DIR) + "/tarvex_demo";

// This only asks whether the demo can be opened for reading. A build without it skips the tests
// that run it, while the Options test needs no demo and still runs.
bool DemoBuilt() { return std::ifstream(kDemo).good(); }

// The command goes through a shell, and args is pasted in as it stands, so callers put their own
// quotes around paths. Both display variables are removed because some runs below do not pass
// --headless. Each run truncates outFile and sends stderr there too, so a later Read sees the
// messages of the last run alone.
int RunDemo(const std::string& args, const std::string& outFile) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + kDemo + "' " + args + " >'" + outFile + "' 2>&1";
    int status = std::system(cmd.c_str());
    // Exit codes lie in 0..255, so -1 for an abnormal end can match neither the 0 nor the 2 that
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Pixels are stored row by row with no bounds check: in a picture 176 wide, (88, 110) is index
    // 110 * 176 + 88 = 19448.
    uint32_t At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

bool Load(const std::string& path, Picture* p) { return plat::ReadPngRgb(path, &p->w, &p->h, &p->px); }

TEST(HeadlessRun, KeyScriptTapsAndScreenshotsRepeatExactly) {
    if (!DemoBuilt()) GTEST_SKIP() << "the demo is not built";
    TempDir dir;
    // The middle screenshot falls after the tap and before STAR, so it must show the cross and
    // still differ from the picture taken at the end.
    dir.Write("keys.txt",
              "500 key 5\n"
              "1000 tap 88 110\n"
              "1500 screenshot " + dir.File("mid.png") + "\n"
              "2000 key STAR\n");
    std::string args = "--headless --keys '" + dir.File("keys.txt") + "' --seconds 3 --screenshot '" +
                       dir.File("end.png") + "'";
    ASSERT_EQ(RunDemo(args, dir.File("out.txt")), 0) << dir.Read("out.txt");
    Picture mid, end;
    ASSERT_TRUE(Load(dir.File("mid.png"), &mid));
    ASSERT_TRUE(Load(dir.File("end.png"), &end));
    // The size is asserted, not just expected, because the At calls below index by it.
    ASSERT_EQ(mid.w, 176);
    ASSERT_EQ(mid.h, 220);
    EXPECT_EQ(mid.At(88, 110), 0xFF0000u) << "the tap's cross, drawn in the window";
    EXPECT_EQ(mid.At(88, 160), 0xFFFFFFu);
    EXPECT_NE(mid.px, end.px) << "the last key and the seconds changed in between";

    // The same script gives the same pictures.
    std::string first = dir.Read("end.png");
    // This run overwrites end.png, hence the copy read beforehand. The files are compared byte for
    // byte, so the PNG encoding has to repeat as well as the pixels.
    ASSERT_EQ(RunDemo(args, dir.File("out.txt")), 0);
    EXPECT_EQ(dir.Read("end.png"), first);
}

TEST(HeadlessRun, PoundQuitsBeforeTheEnd) {
    if (!DemoBuilt()) GTEST_SKIP() << "the demo is not built";
    TempDir dir;
    dir.Write("keys.txt", "700 key POUND\n");
    // No --seconds here: the POUND key alone has to end the run, and RunDemo waits until it does.
    ASSERT_EQ(RunDemo("--headless --keys '" + dir.File("keys.txt") + "'", dir.File("out.txt")), 0);
}

TEST(HeadlessRun, BadCommandLinesEndWithCodeTwo) {
    if (!DemoBuilt()) GTEST_SKIP() << "the demo is not built";
    TempDir dir;
    EXPECT_EQ(RunDemo("--no-such-option", dir.File("out.txt")), 2);
    EXPECT_NE(dir.Read("out.txt").find("unknown option --no-such-option"), std::string::npos);
    // A run of no time would never end: refused.
    EXPECT_EQ(RunDemo("--headless --seconds 0", dir.File("out.txt")), 2);
    EXPECT_NE(dir.Read("out.txt").find("--seconds"), std::string::npos);
    EXPECT_EQ(RunDemo("--keys '" + dir.File("missing.txt") + "'", dir.File("out.txt")), 2);
    dir.Write("bad.txt", "100 key 5\n200 fly\n");
    EXPECT_EQ(RunDemo("--headless --keys '" + dir.File("bad.txt") + "'", dir.File("out.txt")), 2);
    EXPECT_NE(dir.Read("out.txt").find("line 2"), std::string::npos) << dir.Read("out.txt");
    EXPECT_EQ(RunDemo("--help", dir.File("out.txt")), 0);
    EXPECT_NE(dir.Read("out.txt").find("--keys SCRIPT"), std::string::npos);
}

TEST(Options, ParsesValuesAndRefusesBadOnes) {
    // The count passed below is 16: the program name, --headless and seven options with a value
    // each. It has to change along with this array.
    const char* ok[] = {"Tarvex", "--headless", "--data-dir", "d", "--registry", "r", "--scale", "4",
                        "--seconds", "2.5", "--keys", "k", "--screenshot", "s.png", "--audio-out", "a.wav"};
    plat::Options o;
    std::string err;
    ASSERT_EQ(plat::ParseOptions(16, ok, &o, &err), plat::ParseResult::Run) << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.registry, "r");
    EXPECT_EQ(o.scale, 4);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.keys, "k");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.audioOut, "a.wav");

    std::vector<std::vector<const char*>> bad = {
        {"T", "--scale", "0"}, {"T", "--scale", "2.5"}, {"T", "--scale", "x"}, {"T", "--seconds", "-1"},
        {"T", "--seconds", "nan"}, {"T", "--seconds", "0"}, {"T", "--seconds", "0.0004"},
        {"T", "--seconds", "ten"}, {"T", "--seconds", ""}, {"T", "--keys"}, {"T", "extra"}, {"T", "--Headless"}};
    for (auto& b : bad) {
        // Cleared so that a message left by the previous case cannot satisfy the search for this
        // option's name.
        err.clear();
        EXPECT_EQ(plat::ParseOptions(static_cast<int>(b.size()), b.data(), &o, &err), plat::ParseResult::Error)
            << b[1];
        EXPECT_NE(err.find(b[1]), std::string::npos) << "the message names the option: " << err;
    }
    // The smallest run length shown to be accepted; 0.0004 above is already refused.
    const char* shortest[] = {"T", "--seconds", "0.001"};
    EXPECT_EQ(plat::ParseOptions(3, shortest, &o, &err), plat::ParseResult::Run) << err;
    const char* help[] = {"T", "--seconds", "1", "--help"};
    EXPECT_EQ(plat::ParseOptions(4, help, &o, &err), plat::ParseResult::Help);
}

}  // namespace
