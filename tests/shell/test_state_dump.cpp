// The state dump: the program writes it when the key script reaches a
// "state" event and at the end with --state-out; both whole, with no
// temporary left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/state_file.h"
#include "tests/support/tempdir.h"

namespace {

TEST(StateDumpTest, TheScriptAndTheEndWriteWholeDumps)
{
    TempDir dir;
    const std::string early = dir.File("early.txt"), end = dir.File("end.txt");
    {
        std::ofstream keys(dir.File("keys.txt"));
        keys << "1000 state " << early << "\n";
    }
    ASSERT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", CopyProgramFolder(dir),
                          "--registry", dir.File("registry"), "--seconds", "3", "--keys", dir.File("keys.txt"),
                          "--state-out", end}),
              0);
    for (const std::string& path : {early, end}) {
        const auto v = ReadStateDump(path);
        EXPECT_EQ(v.at("scenery"), "New York");
        EXPECT_EQ(v.at("aircraft"), "Cessna 150");
        for (const char* name : {"user.x", "user.y", "user.z", "user.agl"})
            EXPECT_NO_THROW(std::stod(v.at(name))) << name;
        // On the runway, at rest on its wheels: a few feet above the ground.
        EXPECT_GT(std::stod(v.at("user.agl")), 0.0);
        EXPECT_LT(std::stod(v.at("user.agl")), 10 * 160.0);
        EXPECT_EQ(v.at("user.crashed"), "0");
        EXPECT_EQ(v.at("user.shotdown"), "0");
        EXPECT_EQ(v.at("user.crashes"), "0");
        EXPECT_EQ(v.at("view.mode"), "0");
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
    // Three seconds on Kennedy's runway: the traffic about the airport is in
    // sight, and no more is drawn than there is.
    const auto v = ReadStateDump(end);
    EXPECT_EQ(v.at("traffic.count"), "120");
    EXPECT_GT(std::stoi(v.at("traffic.drawn")), 0);
    EXPECT_LE(std::stoi(v.at("traffic.drawn")), 120);
}

} // namespace
