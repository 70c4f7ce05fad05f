// The bands the three aircraft's figures must lie in, from their handbooks.
#pragma once

#include <string>
#include <vector>

#include "tools/flighttest/manoeuvres.h"

namespace flighttest {

struct Band {
    const char* figure;
    double low;
    double high;
};

// The bands of an aircraft by its file name; none for another aircraft.
std::vector<Band> BandsOf(const std::string& aircraft);

// The figure of that name, or null.
const Figure* FindFigure(const std::vector<Figure>& figures, const std::string& name);

// The bands missed, one text each ("climb_fpm 480 outside 550..800", or
// "... missing").
std::vector<std::string> MissedBands(const std::string& aircraft, const std::vector<Figure>& figures);

}  // namespace flighttest
