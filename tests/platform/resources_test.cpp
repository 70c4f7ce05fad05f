// Resource lookup: string table, typed entries by id and by type name.
#include <gtest/gtest.h>

#include <string>

#include "platform/resources.h"

namespace {

// Installs a small bundle of strings and typed entries and looks them up through the Windows
// resource calls. An entry is found by type and id, then loaded and locked to reach its bytes,
// while strings go through LoadStringW by number. The bundle is process-wide, so the fixture
// removes it after each test, and the last test checks lookups without one.
const plat::StringEntry kStrings[] = {
    {129, u"File %s not found"},
    {267, u"Nobody is listening. Select the correct COMM frequency."},
    {300, u""},
};
const unsigned char kMenuBar[] = {1, 2, 3, 4};
const unsigned char kImage[] = {9, 8, 7};
// A type is given by name or by number. Two entries share id 101, and their different sizes, 3 and
// 2, show which one a lookup found.
const plat::ResourceEntry kEntries[] = {
    {nullptr, 10, 5439, kMenuBar, sizeof kMenuBar},
    {u"RES", 0, 101, kImage, sizeof kImage},
    {nullptr, 2, 101, kMenuBar, 2},
};
// The counts are written by hand and must follow the arrays above.
const plat::ResourceBundle kBundle = {kStrings, 3, kEntries, 3};

class Resources : public ::testing::Test {
protected:
    void SetUp() override { plat::SetResourceBundle(&kBundle); }
    void TearDown() override { plat::SetResourceBundle(nullptr); }
};

TEST_F(Resources, FindsEntriesByIdAndType) {
    HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(module, GetModuleHandleW(nullptr));

    HRSRC bar = FindResourceW(module, MAKEINTRESOURCEW(5439), RT_RCDATA);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SizeofResource(module, bar), 4u);
    // Compares addresses: locking hands out the bundle's own bytes, not a copy.
    EXPECT_EQ(LockResource(LoadResource(module, bar)), kMenuBar);

    // The entry's type is "RES", so type names are matched without regard to case.
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(101), u"res");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(LockResource(LoadResource(module, image)), kImage);
    EXPECT_EQ(SizeofResource(module, image), 3u);
    // The same id under a numbered type is another resource.
    HRSRC bitmap = FindResourceW(module, MAKEINTRESOURCEW(101), RT_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SizeofResource(module, bitmap), 2u);
    // "#101" and "#2" are the text forms of the numbers and must lead to the same handle.
    EXPECT_EQ(FindResourceW(module, u"#101", u"#2"), bitmap);

    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(5439), RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(module, u"NAME", RT_RCDATA), nullptr);
    EXPECT_EQ(LoadResource(module, nullptr), nullptr);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(99))), nullptr);
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCEW(5439)));
    EXPECT_FALSE(IS_INTRESOURCE(u"RES"));
}

TEST_F(Resources, LoadStringCopiesCutsOrPoints) {
    WCHAR buf[64];
    EXPECT_EQ(LoadStringW(nullptr, 129, buf, 64), 17);
    EXPECT_EQ(std::u16string(buf), u"File %s not found");
    // The size counts the terminator, so 5 leaves room for the four characters of "File".
    EXPECT_EQ(LoadStringW(nullptr, 129, buf, 5), 4);
    EXPECT_EQ(std::u16string(buf), u"File");

    // With no buffer size the phone hands out the text itself.
    const WCHAR* text = nullptr;
    // With size 0 the buffer argument is really the address of a pointer, which receives the text;
    // the result is its length.
    EXPECT_EQ(LoadStringW(nullptr, 267, reinterpret_cast<LPWSTR>(&text), 0), 55);
    EXPECT_EQ(text, kStrings[1].text);

    // Starts at a real string, so the checks prove that a missing id redirects the pointer to
    // empty text.
    text = kStrings[0].text;
    EXPECT_EQ(LoadStringW(nullptr, 999, reinterpret_cast<LPWSTR>(&text), 0), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);

    buf[0] = u'x';
    EXPECT_EQ(LoadStringW(nullptr, 999, buf, 64), 0);
    EXPECT_EQ(buf[0], 0);
    // An empty string and a missing one both return 0 here; FindString marks the missing one with
    // null.
    EXPECT_EQ(LoadStringW(nullptr, 300, buf, 64), 0);
    EXPECT_EQ(plat::FindString(999), nullptr);
}

TEST(ResourcesWithoutBundle, LookupsFailHarmlessly) {
    // GetResourceBundle still returns a bundle after this, one without strings, so the check below
    // can read its count.
    plat::SetResourceBundle(nullptr);
    // The platform's own tests link no program resources.
    EXPECT_EQ(plat::GetResourceBundle()->stringCount, 0u);
    WCHAR buf[8] = {u'x'};
    EXPECT_EQ(LoadStringW(nullptr, 129, buf, 8), 0);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(5439), RT_RCDATA), nullptr);
}

}  // namespace
