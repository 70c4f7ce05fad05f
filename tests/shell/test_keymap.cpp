/*
 * Checks the key map's three lookups: commands by position, key names by code, and the action a
 * key translates to. Each test builds its own CKeyMap, whose constructor also publishes it through
 * the global g_pKeyMap. That global is shared state, so the last test pins down which map's
 * destruction may clear it.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/keymap.h"

namespace {

std::u16string Text(const CWString& s)
{
    return std::u16string(s.GetString());
}

} // namespace

TEST(KeyMapTest, FreshMapHasTheCommandsInOrderWithTheirNames)
{
    CKeyMap map;
    EXPECT_EQ(g_pKeyMap, &map);
    ASSERT_EQ(map.GetCommandCount(), 35);
    EXPECT_EQ(Text(map.GetCommand(0)->m_Name), u"Key Up");
    EXPECT_EQ(map.GetCommand(0)->m_nCode, 38);
    EXPECT_EQ(Text(map.GetCommand(8)->m_Name), u"Cut off Engine/Resting hook");
    EXPECT_EQ(map.GetCommand(11)->m_nCode, 71);
    EXPECT_EQ(Text(map.GetCommand(16)->m_Name), u"Power Up");
    EXPECT_EQ(map.GetCommand(16)->m_nCode, 109);
    EXPECT_EQ(Text(map.GetCommand(34)->m_Name), u"Move panel");
    EXPECT_EQ(map.GetCommand(34)->m_nCode, 85);
    // Every command's name comes from the string table.
    for (int i = 0; i < map.GetCommandCount(); ++i)
        EXPECT_FALSE(map.GetCommand(i)->m_Name.IsEmpty()) << "command " << i;
}

// Codes 0 to 255 each have a name, with "~Kc " and the number standing in where there is no better
// one, as for 200; 256 is the first code that gives null.
TEST(KeyMapTest, KeyNamesCoverEveryCodeBelow256)
{
    CKeyMap map;
    struct Case {
        SHORT code;
        const char16_t* name;
    };
    const Case cases[] = {
        {65, u"A"},       {48, u"0"},       {9, u"Tab"},    {107, u"Numkey Add"}, {112, u"F1"},
        {123, u"F12"},    {38, u"Key Up"},  {39, u"Key Right"}, {197, u"Prog5"},  {200, u"~Kc 200"},
        {0, u"~Kc 0"},    {255, u"~Kc 255"},
    };
    for (const Case& c : cases) {
        const CKeyName* name = map.FindKeyName(c.code);
        ASSERT_NE(name, nullptr) << c.code;
        EXPECT_EQ(Text(name->m_Name), c.name) << c.code;
    }
    EXPECT_EQ(map.FindKeyName(256), nullptr);
    for (SHORT code = 0; code < 256; ++code)
        EXPECT_NE(map.FindKeyName(code), nullptr) << code;
}

// The table covers keys 0 to 319. The key 0x10005 would become 5 if cut to 16 bits, so expecting
// -1 shows that the range check sees the whole value.
TEST(KeyMapTest, TableIsIdentityWithTheDeviceTranslations)
{
    CKeyMap map;
    struct Case {
        int key;
        int action;
    };
    const Case cases[] = {
        {208, 66}, {209, 83}, {210, 36}, {211, 35}, {212, 70}, {213, 86}, {214, 71},
        {193, 90}, {194, 67}, {195, 109}, {196, 107}, {197, 197}, {38, 38}, {300, 300},
        {319, 319}, {0, 0},
        // Keys outside the table have no action.
        {320, -1}, {-1, -1}, {0x10005, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.Translate(c.key), c.action) << c.key;
}

// The newest map owns the global, and a map clears it only if it is still the one named there;
// deleting first must not disturb second.
TEST(KeyMapTest, DeletingTheLastMapClearsTheGlobal)
{
    CKeyMap* first = new CKeyMap;
    CKeyMap* second = new CKeyMap;
    EXPECT_EQ(g_pKeyMap, second);
    delete first;
    EXPECT_EQ(g_pKeyMap, second);
    delete second;
    EXPECT_EQ(g_pKeyMap, nullptr);
}
