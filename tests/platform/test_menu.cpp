// Menus from menu resources: sub-menus, marks and greyed items by command
// through the sub-menus or by position.
#include <gtest/gtest.h>

#include "tests/platform/test_dialog_util.h"

namespace {

class MenuTest : public dlgtest::ShellTest {};

TEST_F(MenuTest, MarksAndGreyingFindItemsThroughSubMenus) {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(5440));
    ASSERT_NE(menu, nullptr);
    HMENU options = GetSubMenu(menu, 1);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(GetSubMenu(menu, 2), nullptr);
    EXPECT_NE(GetSubMenu(options, 0), nullptr);

    // 32779 lies in the Compress sub-menu of Options; 5528 only in Fly.
    EXPECT_EQ(CheckMenuItem(options, 32779, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(options, 32779, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(options, 5528, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(CheckMenuItem(menu, 5528, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_TRUE(GetMenuState(GetSubMenu(menu, 0), 5528, MF_BYCOMMAND) & MF_CHECKED);

    EXPECT_EQ(EnableMenuItem(options, 40001, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(options, 40001, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(EnableMenuItem(options, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_TRUE(GetMenuState(options, 1013, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(options, 9, MF_BYPOSITION | MF_GRAYED), -1);

    EXPECT_TRUE(DestroyMenu(menu));
    // Dead handles fail harmlessly.
    EXPECT_EQ(CheckMenuItem(options, 1013, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(4321)), nullptr);
}

TEST_F(MenuTest, ATemplateNestedTooDeeplyStopsAtItsLimit) {
    // A pop-up that names itself: its own items again and again.
    static plat::MenuTemplateItem loop[1];
    loop[0] = plat::MenuTemplateItem{MF_POPUP, 0, u"Again", loop, 1};
    plat::MenuTemplate t{loop, 1};
    HMENU m = plat::CreateMenuFromTemplate(&t);
    ASSERT_NE(m, nullptr);
    int depth = 0;
    for (HMENU h = m; h; h = GetSubMenu(h, 0)) ++depth;
    EXPECT_LE(depth, 10);
    DestroyMenu(m);
}

}  // namespace
