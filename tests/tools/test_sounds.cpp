// The data generator's sound samples, as written into the program folder:
// canonical 8-bit mono 11025 Hz files, quiet at both ends, loops without a
// seam, the engine pitched for its RPM range; and they play through the
// sound manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "flight/flight_model.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/msgbox.h"
#include "sound/sound_manager.h"

namespace {

const char* const kNames[] = {"ENGINE", "STALL", "GEAR", "FLAPS", "CRASH", "TOUCH", "HIT", "FIRE", "Vario", "click"};
const char* const kLoops[] = {"ENGINE", "STALL", "FLAPS", "Vario"};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t Le(const std::string& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

std::vector<int> Samples(const std::string& name)
{
    const std::string file = ReadFile(std::string(TARVEX_BIN_DIR) + "/sounds/" + name + ".wav");
    std::vector<int> out;
    for (size_t i = 44; i < file.size(); ++i)
        out.push_back(uint8_t(file[i]));
    return out;
}

bool IsLoop(const std::string& name)
{
    return std::find(std::begin(kLoops), std::end(kLoops), name) != std::end(kLoops);
}

// The pulse period: the shortest lag in [from, to] at which the (looping)
// sample matches itself nearly as well as at its best lag (the top of the
// first such peak).
int PulsePeriod(const std::vector<int>& s, int from, int to)
{
    std::vector<double> score;
    for (int lag = from; lag <= to; ++lag) {
        double sum = 0;
        for (size_t i = 0; i < s.size(); ++i)
            sum += double(s[i] - 128) * double(s[(i + lag) % s.size()] - 128);
        score.push_back(sum);
    }
    const double best = *std::max_element(score.begin(), score.end());
    size_t i = 0;
    while (i < score.size() && score[i] < 0.9 * best)
        ++i;
    // The top of that first peak.
    while (i + 1 < score.size() && score[i + 1] > score[i])
        ++i;
    return from + static_cast<int>(i);
}

TEST(GeneratedSounds, AreCanonicalQuietAtTheEndsAndLoopWithoutASeam)
{
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const std::string file = ReadFile(std::string(TARVEX_BIN_DIR) + "/sounds/" + name + ".wav");
        ASSERT_GT(file.size(), 44u) << "no sound in the program folder: build tarvex_data";
        EXPECT_EQ(file.substr(0, 4), "RIFF");
        EXPECT_EQ(Le(file, 4, 4), file.size() - 8);
        EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le(file, 16, 4), 16u);
        EXPECT_EQ(Le(file, 20, 2), 1u);      // PCM
        EXPECT_EQ(Le(file, 22, 2), 1u);      // mono
        EXPECT_EQ(Le(file, 24, 4), 11025u);  // samples per second
        EXPECT_EQ(Le(file, 28, 4), 11025u);
        EXPECT_EQ(Le(file, 32, 2), 1u);
        EXPECT_EQ(Le(file, 34, 2), 8u);
        EXPECT_EQ(file.substr(36, 4), "data");
        EXPECT_EQ(Le(file, 40, 4), file.size() - 44);

        const std::vector<int> s = Samples(name);
        EXPECT_EQ(s.front(), 128);
        EXPECT_EQ(s.back(), 128);
        // Nearly full scale: the cues play at half amplitude.
        const auto [low, high] = std::minmax_element(s.begin(), s.end());
        EXPECT_GE(std::max(128 - *low, *high - 128), 85);
        if (IsLoop(name)) {
            // Short, and the step from the last sample back to the first is no
            // bigger than the steps inside the sample.
            EXPECT_LE(s.size(), 11025u / 2);
            int inside = 0;
            for (size_t i = 1; i < s.size(); ++i)
                inside = std::max(inside, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), inside);
        }
    }
}

TEST(GeneratedSounds, EngineIsPitchedForTheCessnaRpmRange)
{
    const std::vector<int> s = Samples("ENGINE");
    ASSERT_FALSE(s.empty()) << "build tarvex_data";
    const int period = PulsePeriod(s, 100, 800);
    // The loop holds whole pulses.
    EXPECT_LE(s.size() % period, 8u);
    // The flight model's rate: RPM x 300 / (maximum - idle) + 128, with the
    // aircraft's idle 600 and maximum 2750 RPM.
    auto pulsesPerSecond = [&](double rpm) {
        const int rate = static_cast<int>(rpm * 300.0 / (2750.0 - 600.0) + 128.0);
        return 11025.0 / period * rate / 256.0;
    };
    // A four-cylinder engine fires 20 times a second at idle, 92 at full
    // power; the sound stays between a low rumble and a drone.
    EXPECT_GT(pulsesPerSecond(600), 20.0);
    EXPECT_LT(pulsesPerSecond(600), 40.0);
    EXPECT_GT(pulsesPerSecond(2750), 55.0);
    EXPECT_LT(pulsesPerSecond(2750), 92.0);
}

// The program folder's samples through the sound manager and the capture:
// the engine loop at idle and full rate and the stall horn on top.
TEST(GeneratedSounds, PlayThroughTheManager)
{
    plat::UseVirtualClock(true);
    plat::SelectAudioDriver("capture");
    plat::KeepCapturedAudio(true);
    plat::ClearCapturedAudio();
    plat::ClearRecordedMessageBoxes();
    const CWString saved = g_ProgramFolder;
    std::u16string folder;
    for (const char* c = TARVEX_BIN_DIR "/"; *c; ++c)
        folder += *c == '/' ? u'\\' : static_cast<char16_t>(*c);
    g_ProgramFolder = folder.c_str();
    {
        CSoundManager sound;
        CFlightModel model(nullptr);
        sound.LoadAircraftSounds(&model);
        EXPECT_TRUE(plat::RecordedMessageBoxes().empty());
        ASSERT_NE(sound.m_pEngine, nullptr);
        ASSERT_NE(sound.m_pStall, nullptr);
        sound.Start();
        auto tick = [&] {
            plat::AdvanceVirtualClock(20);
            sound.Update(20);
            sound.SetEngineLoop(1);
        };
        for (int i = 0; i < 50; ++i) {
            tick();
            if (CSoundChannel* c = sound.m_pEngineLoop)
                sound.m_Mixer.SetChannelRate(c, i < 25 ? 211 : 511);
        }
        sound.SetStallLoop(1);
        for (int i = 0; i < 25; ++i)
            tick();
        sound.Stop();
    }
    g_ProgramFolder = saved;
    const std::vector<BYTE>& heard = plat::CapturedAudio();
    ASSERT_GE(heard.size(), 11025u * 3 / 2);
    // Loud enough everywhere after the first tick, and never clipped: two
    // cues at half amplitude stay inside the range.
    auto rms = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += double(heard[i] - 128) * double(heard[i] - 128);
        return std::sqrt(sum / double(to - from));
    };
    EXPECT_GT(rms(1000, 5000), 8.0);
    EXPECT_GT(rms(8000, 11000), 8.0);
    EXPECT_GT(rms(12000, 16000), rms(8000, 11000));  // the horn adds to the engine
    EXPECT_EQ(*std::max_element(heard.begin(), heard.end()) < 254, true);
    plat::SelectAudioDriver("");
    plat::KeepCapturedAudio(false);
    plat::ClearCapturedAudio();
    plat::UseVirtualClock(false);
}

} // namespace
