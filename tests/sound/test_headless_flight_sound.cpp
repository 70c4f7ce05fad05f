// The program itself, headless, with its sound captured (--audio-out): full
// power for the take-off, then the stick pulled back in the climb. The engine
// is heard all along, its pulses following the RPM from idle to full power,
// and the stall horn sounds only once the wing stalls.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/tempdir.h"

namespace {

constexpr size_t kRate = 11025;

// The samples around 128, one second of them from `second` on.
std::vector<double> Second(const std::string& samples, size_t second)
{
    std::vector<double> out;
    for (size_t i = second * kRate; i < (second + 1) * kRate && i < samples.size(); ++i)
        out.push_back(double(static_cast<unsigned char>(samples[i])) - 128.0);
    return out;
}

double Rms(const std::vector<double>& s)
{
    double sum = 0;
    for (double x : s)
        sum += x * x;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// The share of the power near `hz` (a Goertzel filter).
double PowerShare(const std::vector<double>& s, double hz)
{
    const double c = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / double(kRate));
    double s1 = 0, s2 = 0, total = 0;
    for (double x : s) {
        const double s0 = x + c * s1 - s2;
        s2 = s1;
        s1 = s0;
        total += x * x;
    }
    return total > 0 ? (s1 * s1 + s2 * s2 - c * s1 * s2) / (total * double(s.size()) / 2.0) : 0.0;
}

// Engine pulses a second: the shortest lag at which the sound matches
// itself nearly as well as at its best.
double PulsesPerSecond(const std::vector<double>& s)
{
    std::vector<double> score;
    const size_t n = std::min<size_t>(s.size(), 4000);
    for (size_t lag = 60; lag < 700; ++lag) {
        double sum = 0;
        for (size_t i = 0; i + lag < n; ++i)
            sum += s[i] * s[i + lag];
        score.push_back(sum / double(n - lag));
    }
    double best = 0;
    for (double v : score)
        best = std::max(best, v);
    size_t i = 0;
    while (i < score.size() && score[i] < 0.9 * best)
        ++i;
    while (i + 1 < score.size() && score[i + 1] > score[i])
        ++i;
    return double(kRate) / double(60 + i);
}

TEST(HeadlessFlightSound, EngineThroughoutAndTheStallHornInTheStall)
{
    TempDir dir;
    {
        // '1' is Power Up (held three seconds: full power); the direction
        // pad's down pulls the stick back from 30 s on.
        std::ofstream keys(dir.File("keys.txt"));
        keys << "500 down 1\n3500 up 1\n30000 down DOWN\n";
    }
    const std::string wav = dir.File("flight.wav");
    ASSERT_EQ(RunProgram({std::string(TARVEX_BIN_DIR) + "/Tarvex", "--headless", "--data-dir", CopyProgramFolder(dir),
                          "--registry", dir.File("registry"),
                          "--seconds", "38", "--keys", dir.File("keys.txt"), "--audio-out", wav}),
              0);
    std::ifstream in(wav, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 44u + 37 * kRate);
    const std::string samples = file.substr(44);

    // The engine, every second of the run.
    for (size_t t = 0; t < 37; ++t)
        EXPECT_GT(Rms(Second(samples, t)), 8.0) << "second " << t;
    // Its pulses follow the RPM: idle at the start, full power after the
    // throttle went up.
    const double idle = PulsesPerSecond(Second(samples, 0));
    const double full = PulsesPerSecond(Second(samples, 10));
    EXPECT_GT(idle, 20.0);
    EXPECT_LT(idle, 40.0);
    EXPECT_GT(full, 55.0);
    EXPECT_LT(full, 80.0);

    // No horn before the pull; the horn (about 1100 Hz) in the stall after it.
    for (size_t t = 2; t < 30; ++t)
        EXPECT_LT(PowerShare(Second(samples, t), 1102.5), 0.02) << "second " << t;
    double horn = 0;
    for (size_t t = 30; t < 37; ++t)
        horn = std::max(horn, PowerShare(Second(samples, t), 1102.5));
    EXPECT_GT(horn, 0.1);
}

} // namespace
