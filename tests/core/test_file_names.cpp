// The name check for names that become parts of paths.
#include <gtest/gtest.h>

#include "core/file_names.h"

// Checks IsSafeFileName against a table of names. Spaces and single dots pass; empty names, double
// dots anywhere, slashes, colons and control characters, 0x7F included, give 0, as does a null
// pointer.
TEST(FileNames, OnlyPlainNamesPass)
{
    const struct {
        const char16_t* name;
        int safe;
    } cases[] = {
        {u"temp", 1},          {u"Cessna 150", 1},  {u"New York", 1},     {u"a.b.stn", 1},
        {u"", 0},              {u"..", 0},          {u"a..b", 0},         {u"..\\stn", 0},
        {u"stn\\temp", 0},     {u"a/b", 0},         {u"C:temp", 0},       {u"tab\there", 0},
        {u"line\nbreak", 0},   {u"del\x7f", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeFileName(c.name), c.safe);
    EXPECT_EQ(IsSafeFileName(nullptr), 0);
}
