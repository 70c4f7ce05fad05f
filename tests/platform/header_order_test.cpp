// The umbrella header comes before the standard library here on purpose:
// its wide overloads must not join the standard library's names.
#include "platform/platform.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(HeaderOrder, StandardWideConversionsStillWork) {
    EXPECT_EQ(std::stol(std::wstring(L"42")), 42);
    EXPECT_EQ(std::to_wstring(7), L"7");
    EXPECT_EQ(wcstol(u"42", nullptr, 10), 42);
}

}  // namespace
