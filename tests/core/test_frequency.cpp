#include <gtest/gtest.h>

#include "core/frequency.h"

namespace {

// What the knobs add up (whole megahertz plus steps of 0.05) against the
// float a scenery stores for the same frequency.
struct KnobSum {
    double whole;
    int steps;
    float stored;
    bool equal;
};

TEST(FrequenciesEqual, KnobSumsMatchTheSceneryFloats)
{
    const KnobSum cases[] = {
        {113.0, 18, 113.90f, true},   // the exact double comparison misses this one
        {113.0, 5, 113.25f, true},
        {108.0, 0, 108.0f, true},
        {117.0, 19, 117.95f, true},
        {121.0, 1, 121.05f, true},
        {128.0, 14, 128.70f, true},
        {113.0, 19, 113.90f, false},  // the next step is another station
        {128.0, 14, 128.72f, false},  // off the grid: no knob reaches it
    };
    for (const KnobSum& c : cases) {
        const double knob = c.whole + static_cast<float>(c.steps * 0.05f);
        EXPECT_EQ(FrequenciesEqual(knob, static_cast<double>(c.stored)), c.equal)
            << c.whole << " + " << c.steps << " steps against " << c.stored;
    }
    EXPECT_NE(113.0 + static_cast<float>(18 * 0.05f), static_cast<double>(113.90f));
}

TEST(FrequenciesEqual, WholeKilohertzOfTheAdf)
{
    EXPECT_TRUE(FrequenciesEqual(379.0, static_cast<double>(379.0f)));
    EXPECT_FALSE(FrequenciesEqual(379.0, 380.0));
    EXPECT_TRUE(FrequenciesEqual(0.0, 0.004));
    EXPECT_FALSE(FrequenciesEqual(0.0, 0.006));
}

} // namespace
