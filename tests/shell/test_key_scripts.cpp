// The program itself, headless, on the key scripts of tests/scripts that
// tune the Cessna 150's COM on its panel and talk on the radio, and on the
// one that chooses the sailplane; each is checked through its state dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/state_file.h"
#include "tests/support/tempdir.h"

namespace {

// The script's dumps "<prefix>_<second>.txt", seconds first..last.
std::vector<StateDump> Dumps(const TempDir& dir, const std::string& prefix, int first, int last)
{
    std::vector<StateDump> dumps;
    for (int s = first; s <= last; ++s) {
        const std::string number = (s < 10 ? "0" : "") + std::to_string(s);
        dumps.push_back(ReadStateDump(dir.File(prefix + "_" + number + ".txt")));
    }
    return dumps;
}

TEST(KeyScriptScenario, TheAtisOnTheComIsTheRadioLineAndGoesOnToItsNextPart)
{
    TempDir dir;
    ASSERT_EQ(RunKeyScript(dir, "com_atis.keys", 24), 0);
    // Dumps each second from 10 s, the COM tuned at 9.3 s.
    const std::vector<StateDump> dumps = Dumps(dir, "atis", 10, 23);
    for (const StateDump& v : dumps)
        ASSERT_EQ(v.at("com.freq"), "128.7");
    size_t heard = 0;
    while (heard < 7 && dumps[heard].at("radio.line").empty())
        ++heard;
    ASSERT_LT(heard, 7u) << "a part of the broadcast within 7 s";
    const StateDump& first = dumps[heard];
    EXPECT_EQ(first.at("radio.alert"), "0");
    // Seven seconds on, the next part (they come 6 s apart, each for 4 s).
    const StateDump& next = dumps[heard + 7];
    EXPECT_EQ(std::stoi(next.at("atis.index")), (std::stoi(first.at("atis.index")) + 1) % 4);
    EXPECT_FALSE(next.at("radio.line").empty());
    EXPECT_NE(next.at("radio.line"), first.at("radio.line"));
    EXPECT_EQ(next.at("radio.alert"), "0");
}

TEST(KeyScriptScenario, TheTowerHearsThePilotsCallInRedAndThenReplies)
{
    TempDir dir;
    ASSERT_EQ(RunKeyScript(dir, "talk_tower.keys", 23), 0);
    const std::vector<StateDump> dumps = Dumps(dir, "tower", 9, 22);
    // The user's own call sign is marked "**" in what is said.
    auto ours = [](const StateDump& v) { return v.at("radio.line").find("**") != std::string::npos; };
    size_t call = 0;
    while (call < dumps.size() && !(ours(dumps[call]) && dumps[call].at("radio.alert") == "1"))
        ++call;
    ASSERT_LT(call, dumps.size()) << "the pilot's call";
    EXPECT_EQ(dumps[call].at("com.freq"), "119.1");
    EXPECT_NE(dumps[call].at("radio.line").find("Ready for Takeoff"), std::string::npos);
    size_t reply = call + 1;
    while (reply < dumps.size() && !(ours(dumps[reply]) && dumps[reply].at("radio.alert") == "0"))
        ++reply;
    ASSERT_LT(reply, dumps.size()) << "the tower's reply";
    EXPECT_NE(dumps[reply].at("radio.line"), dumps[call].at("radio.line"));
}

TEST(KeyScriptScenario, ChoosingTheSailplaneStartsItsAeroTow)
{
    TempDir dir;
    ASSERT_EQ(RunKeyScript(dir, "select_sailplane.keys", 4), 0);
    const StateDump v = ReadStateDump(dir.File("end.txt"));
    EXPECT_EQ(v.at("aircraft"), "sailplane");
    EXPECT_EQ(v.at("tow.plane"), "1");
    EXPECT_EQ(v.at("tow.active"), "1");
}

} // namespace
