// Menu objects: a tree of items kept by handle; handles are never reused, so
// a dead menu handle fails harmlessly.
#include "platform/menu.h"

#include <map>

#include "platform/resources.h"

namespace plat {
namespace {

// Keeps menus in a map from handle to item list, where a sub-menu is a menu of its own and the
// parent's item holds its handle. Templates are copied in recursively by Build, and DestroyMenu
// takes the tree apart the same way. The functions that read or change an item's state share
// Locate, which returns a pointer into the stored menu; that pointer is good only until the menu
// is destroyed.
struct Item {
    UINT flags = 0;
    UINT id = 0;
    std::u16string text;
    // Null for an item without a sub-menu, and for a pop-up whose template lay beyond the depth
    // limit in Build.
    HMENU sub = nullptr;
};
struct Menu {
    std::vector<Item> items;
};

std::map<uintptr_t, Menu> g_menus;
uintptr_t g_nextMenu = 0x30000;

Menu* Find(HMENU h) {
    auto it = g_menus.find(reinterpret_cast<uintptr_t>(h));
    return it == g_menus.end() ? nullptr : &it->second;
}

// The top menu has depth 0 and sub-menus are built down to depth 8; below that the pop-up item
// stays, with a null handle. A null `items` gives an empty menu, and items past the first 256 are
// dropped.
HMENU Build(const MenuTemplateItem* items, UINT count, int depth) {
    if (depth > 8) return nullptr;
    HMENU h = reinterpret_cast<HMENU>(g_nextMenu++);
    Menu menu;
    for (UINT i = 0; items && i < count && i < 256; ++i) {
        const MenuTemplateItem& t = items[i];
        Item it;
        // Keeps only the bits that describe an item, so lookup bits such as MF_BYPOSITION never
        // end up in its state.
        it.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
        it.id = t.id;
        // A u16string cannot be assigned from a null pointer, and a separator may have no text.
        if (t.text) it.text = t.text;
        if (t.flags & MF_POPUP) it.sub = Build(t.items, t.itemCount, depth + 1);
        menu.items.push_back(it);
    }
    g_menus[reinterpret_cast<uintptr_t>(h)] = std::move(menu);
    return h;
}

// The item by command (depth first through the sub-menus) or by position.
Item* Locate(HMENU h, UINT item, UINT flags, int depth = 0) {
    Menu* m = Find(h);
    if (!m || depth > 8) return nullptr;
    // A position counts separators and refers to this menu alone, not to its sub-menus.
    if (flags & MF_BYPOSITION) return item < m->items.size() ? &m->items[item] : nullptr;
    for (Item& it : m->items) {
        // Pop-ups and separators normally carry id 0, so without this test a search for command 0
        // could stop at one of them. If ids repeat, the first match depth first wins.
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == item) return &it;
        if (it.sub)
            if (Item* inner = Locate(it.sub, item, flags, depth + 1)) return inner;
    }
    return nullptr;
}

}  // namespace

HMENU CreateMenuFromTemplate(const MenuTemplate* t) {
    if (!t) return nullptr;
    return Build(t->items, t->itemCount, 0);
}

bool GetMenuItems(HMENU menu, std::vector<MenuItemView>* out) {
    Menu* m = Find(menu);
    if (!m) return false;
    out->clear();
    // The views are copies, so later changes to the menu do not show in a list already fetched.
    for (const Item& it : m->items) out->push_back(MenuItemView{it.text, it.id, it.flags, it.sub});
    return true;
}

}  // namespace plat

using namespace plat;

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
    const ResourceEntry* e = FindResourceEntry(name, RT_MENU);
    if (!e || !e->data || e->size < sizeof(MenuTemplate)) return nullptr;
    // Each call builds a new menu with new handles, and each needs its own DestroyMenu.
    return CreateMenuFromTemplate(static_cast<const MenuTemplate*>(e->data));
}

BOOL DestroyMenu(HMENU menu) {
    Menu* m = Find(menu);
    if (!m) return FALSE;
    // The sub-menu handles are gathered first because the erase frees the items that hold them.
    std::vector<HMENU> subs;
    for (const Item& it : m->items)
        if (it.sub) subs.push_back(it.sub);
    g_menus.erase(reinterpret_cast<uintptr_t>(menu));
    for (HMENU s : subs) DestroyMenu(s);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = Find(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].sub;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    Item* it = Locate(menu, item, flags);
    if (!it) return static_cast<DWORD>(-1);
    DWORD old = it->flags & MF_CHECKED;
    // Only the MF_CHECKED bit of `flags` reaches the item, so MF_BYPOSITION can be passed along
    // with it. The result is 8 if the item was checked and 0 if not.
    it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    Item* it = Locate(menu, item, flags);
    if (!it) return -1;
    BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    // The two bits are replaced together, so MF_ENABLED, which is 0, clears both.
    it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Item* it = Locate(menu, item, flags);
    return it ? it->flags : static_cast<UINT>(-1);
}
