// Golden images: compares a picture with tests/<area>/golden/<name>.png.
//
// With TARVEX_UPDATE_GOLDEN=1 in the environment the picture is written as
// the new golden file instead (look at it before committing it). On a
// mismatch the actual picture is written beside the build
// (tests/golden_actual/<area>_<name>.png) and the first differing pixel is
// reported.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// An 8-bit indexed picture, top row first, with its 256-colour table
// (0x00RRGGBB). Indices and colour table must both match.
::testing::AssertionResult MatchGoldenIndexed(const std::string& area, const std::string& name, int w,
                                              int h, const std::vector<uint8_t>& indices,
                                              const std::vector<uint32_t>& palette);

// An RGB picture (0x00RRGGBB), top row first.
::testing::AssertionResult MatchGoldenRgb(const std::string& area, const std::string& name, int w, int h,
                                          const std::vector<uint32_t>& pixels);

}  // namespace testsupport
