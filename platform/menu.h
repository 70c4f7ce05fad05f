// Menus: built from menu resources, marked with check marks and greyed
// items, shown by the soft-key bar as pop-up lists (shell.h).
//
// A menu resource (type RT_MENU) is a plat::MenuTemplate: its items in
// order; an item with MF_POPUP holds the items of its sub-menu. A
// separator is an item with MF_SEPARATOR and no text.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_SEPARATOR 0x0800
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400

// Sent to the owner before a pop-up opens: wParam the pop-up's menu, lParam
// MAKELPARAM(its index in the parent menu, FALSE).
#define WM_INITMENUPOPUP 0x0117

namespace plat {

struct MenuTemplateItem {
    UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED
    UINT id;     // the command (0 for a pop-up or a separator)
    const WCHAR* text;
    const MenuTemplateItem* items;  // a pop-up's items
    UINT itemCount;
};

struct MenuTemplate {
    const MenuTemplateItem* items;
    UINT itemCount;
};

// Builds a menu from a template (nested at most 8 deep); null for none.
HMENU CreateMenuFromTemplate(const MenuTemplate* menuTemplate);

// What the pop-up list shows of one item.
struct MenuItemView {
    std::u16string text;
    UINT id;
    UINT flags;  // MF_CHECKED, MF_GRAYED, MF_SEPARATOR, MF_POPUP
    HMENU subMenu;
};
bool GetMenuItems(HMENU menu, std::vector<MenuItemView>* items);

}  // namespace plat

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
// Mark or grey an item, by command (searched through the sub-menus) or by
// position; returns the item's previous state, or (DWORD)-1 when there is
// no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's state flags (MF_CHECKED, MF_GRAYED, ...), or (UINT)-1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
