// Synthesis of the sound samples: the looping cues (engine, stall horn, flap
// motor, variometer tone) and the one-shots (gear, touchdown, crash, hit,
// gun, panel click), 8-bit unsigned mono at 11025 Hz.
//
// A loop is built from periods that each start and end at the centre
// (every partial completes whole cycles within the period), so the loop
// repeats without a seam and a restart at its first sample does not click.
// Every sample is made at nearly full scale: the cues play at half
// amplitude.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/datagen/sounds.h"

namespace {

constexpr double kRate = 11025.0;
constexpr double kPi = 3.14159265358979323846;

// A repeatable noise source, -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>((m_state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// Scales to `peak` of full scale around 128; zero stays exactly 128.
std::vector<uint8_t> Quantise(const std::vector<double>& x, double peak)
{
    double most = 0.0;
    for (double v : x)
        most = std::max(most, std::fabs(v));
    const double scale = most > 0.0 ? peak * 127.0 / most : 0.0;
    std::vector<uint8_t> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const long v = 128 + std::lround(x[i] * scale);
        out[i] = static_cast<uint8_t>(std::clamp(v, 1L, 255L));
    }
    return out;
}

// One period of p samples: partials k with amplitude a, each completing k
// cycles from the first sample to the last, so both are at the centre.
double Partials(int i, int p, std::initializer_list<std::pair<int, double>> partials)
{
    const double phase = static_cast<double>(i) / (p - 1);
    double v = 0.0;
    for (auto [k, a] : partials)
        v += a * std::sin(2.0 * kPi * k * phase);
    return v;
}

// The engine of the light aircraft: one exhaust pulse per period of 330
// samples, 33.4 pulses a second at its own speed (rate 256). The flight model
// plays it at rate RPM x 300 / (maximum - idle RPM) + 128: for the Cessna
// 150 (idle 600, maximum 2750 RPM) 211 at idle, 27.5 pulses a second, and 511
// at full power, 66.7. That span is narrower than the four-cylinder engine's
// own firing (20 to 92 a second), so the pitch sits in the middle of it.
std::vector<double> Engine()
{
    constexpr int kPeriod = 330;
    constexpr int kPeriods = 8;
    Noise noise(150);
    std::vector<double> x;
    for (int k = 0; k < kPeriods; ++k) {
        const double strength = 0.85 + 0.3 * (noise.Next() * 0.5 + 0.5);
        for (int i = 0; i < kPeriod; ++i) {
            const double t = i / kRate;
            const double envelope = (1.0 - std::exp(-i / 6.0)) * std::exp(-i / 70.0);
            const double pulse = envelope * (0.7 * std::sin(2.0 * kPi * 95.0 * t) +
                                             0.45 * std::sin(2.0 * kPi * 230.0 * t + 0.5) + 0.3 * noise.Next());
            const double body = Partials(i, kPeriod, {{1, 0.35}, {2, 0.15}, {3, 0.06}});
            const double taper = i > kPeriod - 20 ? (kPeriod - 1 - i) / 19.0 : 1.0;
            x.push_back(strength * (pulse * taper + body));
        }
    }
    return x;
}

// The stall warning's reed horn, about 1100 Hz, rich in harmonics.
std::vector<double> Stall()
{
    constexpr int kPeriod = 10;
    std::vector<double> x;
    for (int k = 0; k < 331; ++k)
        for (int i = 0; i < kPeriod; ++i)
            x.push_back(Partials(i, kPeriod, {{1, 1.0}, {2, 0.45}, {3, 0.3}, {4, 0.12}}));
    return x;
}

// The flap motor's whine, about 390 Hz, with a slow hum of its load.
std::vector<double> Flaps()
{
    constexpr int kPeriod = 28;
    constexpr int kPeriods = 98;
    std::vector<double> x;
    for (int k = 0; k < kPeriods; ++k) {
        const double load = 0.85 + 0.15 * std::sin(2.0 * kPi * k / 14.0);
        for (int i = 0; i < kPeriod; ++i)
            x.push_back(load * Partials(i, kPeriod, {{1, 1.0}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}, {6, 0.16}}));
    }
    return x;
}

// The variometer's tone: 1000 Hz at its own speed; the flight model plays it
// at rate vertical speed x 1.5 + 128, so level flight sounds about 500 Hz and
// a climb higher.
std::vector<double> Vario()
{
    constexpr int kPeriod = 11;
    std::vector<double> x;
    for (int k = 0; k < 200; ++k)
        for (int i = 0; i < kPeriod; ++i)
            x.push_back(Partials(i, kPeriod, {{1, 1.0}, {3, 0.08}}));
    return x;
}

// A one-shot of `seconds`, sample by sample from the time in seconds; it
// rises from the centre over 2 ms and fades back to it over the last 5 ms.
std::vector<double> OneShot(double seconds, const std::function<double(double)>& at)
{
    const int n = static_cast<int>(seconds * kRate);
    const int fade = static_cast<int>(0.005 * kRate);
    const int rise = static_cast<int>(0.002 * kRate);
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double v = at(i / kRate);
        if (i < rise)
            v *= static_cast<double>(i) / rise;
        if (i >= n - fade)
            v *= static_cast<double>(n - 1 - i) / (fade - 1);
        x[static_cast<size_t>(i)] = v;
    }
    return x;
}

// The gear motor running down, then the clunk of the gear locking.
std::vector<double> Gear()
{
    Noise noise(71);
    double phase = 0.0;
    return OneShot(1.1, [&](double t) {
        double v = 0.0;
        if (t < 0.85) {
            const double frequency = 320.0 - 60.0 * t / 0.85;
            phase += 2.0 * kPi * frequency / kRate;
            const double level = std::min({1.0, t / 0.05, (0.85 - t) / 0.05});
            v += level * (0.5 * std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase) +
                          0.08 * noise.Next());
        }
        if (t >= 0.86) {
            const double d = t - 0.86;
            v += 0.9 * std::exp(-d / 0.06) * std::sin(2.0 * kPi * 70.0 * d) + 0.5 * std::exp(-d / 0.015) * noise.Next();
        }
        return v;
    });
}

// The tyres touching: a chirp of band noise about 1700 Hz and a thump.
std::vector<double> Touch()
{
    Noise noise(84);
    const double w = 2.0 * kPi * 1700.0 / kRate;
    const double r = 0.97;
    double y1 = 0.0, y2 = 0.0;
    return OneShot(0.4, [&](double t) {
        const double y = 2.0 * r * std::cos(w) * y1 - r * r * y2 + (1.0 - r) * noise.Next();
        y2 = y1;
        y1 = y;
        return 12.0 * y * std::exp(-t / 0.08) + 0.8 * std::exp(-t / 0.05) * std::sin(2.0 * kPi * 55.0 * t);
    });
}

// The crash: a long rumble with crunches.
std::vector<double> Crash()
{
    Noise noise(67);
    double low = 0.0;
    return OneShot(1.8, [&](double t) {
        const double n = noise.Next();
        low += 0.15 * (n - low);
        double v = (1.6 * low + 0.4 * n) * std::exp(-t / 0.6);
        for (double burst : {0.0, 0.18, 0.42, 0.7})
            if (t >= burst)
                v += 0.7 * std::exp(-(t - burst) / 0.04) * noise.Next();
        v += 0.6 * std::exp(-t / 0.3) * std::sin(2.0 * kPi * 40.0 * t);
        return v;
    });
}

// A hit on the aircraft: a short thud.
std::vector<double> Hit()
{
    Noise noise(72);
    return OneShot(0.25, [&](double t) {
        return 0.8 * std::exp(-t / 0.04) * std::sin(2.0 * kPi * 110.0 * t) + 0.6 * std::exp(-t / 0.02) * noise.Next();
    });
}

// One shot of the guns, shorter than their 100 ms repeat.
std::vector<double> Fire()
{
    Noise noise(70);
    return OneShot(0.09, [&](double t) {
        return std::exp(-t / 0.012) * noise.Next() + 0.7 * std::exp(-t / 0.025) * std::sin(2.0 * kPi * 140.0 * t);
    });
}

// A panel control's click.
std::vector<double> Click()
{
    Noise noise(99);
    return OneShot(0.02, [&](double t) {
        return 0.9 * std::exp(-t / 0.002) * std::sin(2.0 * kPi * 2800.0 * t) + 0.1 * std::exp(-t / 0.004) * noise.Next();
    });
}

} // namespace

const std::vector<std::string>& SoundNames()
{
    static const std::vector<std::string> names = {"ENGINE", "STALL", "GEAR", "FLAPS", "CRASH",
                                                   "TOUCH",  "HIT",   "FIRE", "Vario", "click"};
    return names;
}

std::vector<uint8_t> SynthesiseSound(const std::string& name)
{
    if (name == "ENGINE")
        return Quantise(Engine(), 0.9);
    if (name == "STALL")
        return Quantise(Stall(), 0.85);
    if (name == "FLAPS")
        return Quantise(Flaps(), 0.7);
    if (name == "Vario")
        return Quantise(Vario(), 0.8);
    if (name == "GEAR")
        return Quantise(Gear(), 0.85);
    if (name == "TOUCH")
        return Quantise(Touch(), 0.9);
    if (name == "CRASH")
        return Quantise(Crash(), 0.95);
    if (name == "HIT")
        return Quantise(Hit(), 0.9);
    if (name == "FIRE")
        return Quantise(Fire(), 0.95);
    if (name == "click")
        return Quantise(Click(), 0.8);
    return {};
}
