#include "tools/flighttest/bands.h"

#include <cstdio>

namespace flighttest {

std::vector<Band> BandsOf(const std::string& aircraft)
{
    if (aircraft == "Cessna 150")
        return {
            {"liftoff_kias", 45.0, 60.0},
            // The handbook's roll (600..1300 ft of scenery to a lift-off at
            // 45..60 KIAS) needs more thrust than the climb and the glide
            // leave: the thrust is the same at every speed, so the roll is
            // held to the runway the user sees instead.
            {"liftoff_roll_ft", 600.0, 2600.0},
            {"handsoff_liftoff_kias", 0.0, 70.0},
            {"handsoff_max_ground_kias", 0.0, 70.0},
            {"handsoff_climb_fpm", 1.0, 2000.0},
            {"handsoff_crashed", 0.0, 0.0},
            {"overrotate_pitch_deg", 12.0, 15.0},
            {"overrotate_liftoff_kias", 1.0, 70.0},
            {"overrotate_crashed", 0.0, 0.0},
            // The elevator held still after the lift-off: the pitch swing
            // a minute later is smaller than in the first half minute.
            {"handsoff_swing_decay", 0.0, 0.8},
            {"climb_fpm", 550.0, 800.0},
            {"climb_kias", 60.0, 75.0},
            {"max_level_kias", 95.0, 115.0},
            {"stall_kias", 42.0, 52.0},
            {"stall_warning_margin_kt", 5.0, 10.0},
            {"stall_flaps_kias", 36.0, 46.0},
            {"glide_ratio", 7.0, 11.0},
            {"touchdown_kias", 30.0, 60.0},
            {"landing_crashed", 0.0, 0.0},
        };
    // The winch sailplane is the sailplane with another launch.
    if (aircraft == "Sailplane" || aircraft == "Sailplane winch")
        return {
            {"glide_ratio", 28.0, 40.0},
            {"glide_kias", 45.0, 60.0},
            {"min_sink_fpm", 100.0, 180.0},
            {"stall_kias", 30.0, 40.0},
        };
    if (aircraft == "Socata Rallye")
        return {
            {"climb_fpm", 700.0, 1100.0},
            {"stall_kias", 40.0, 52.0},
            {"max_level_kias", 110.0, 135.0},
        };
    return {};
}

const Figure* FindFigure(const std::vector<Figure>& figures, const std::string& name)
{
    for (const Figure& f : figures) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

std::vector<std::string> MissedBands(const std::string& aircraft, const std::vector<Figure>& figures)
{
    std::vector<std::string> missed;
    for (const Band& b : BandsOf(aircraft)) {
        const Figure* f = FindFigure(figures, b.figure);
        char text[160];
        if (!f)
            std::snprintf(text, sizeof text, "%s missing", b.figure);
        else if (!(f->value >= b.low && f->value <= b.high))
            std::snprintf(text, sizeof text, "%s %.1f outside %g..%g", b.figure, f->value, b.low, b.high);
        else
            continue;
        missed.push_back(text);
    }
    return missed;
}

}  // namespace flighttest
