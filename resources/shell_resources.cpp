// The soft-key bars and the main window's soft-key menu.
#include "resources/shell_resources.h"

#include "platform/shell.h"

namespace {

// Captions (string table).
constexpr WORD kFlyCaption = 5460;
constexpr WORD kOptionsCaption = 5461;
constexpr WORD kOkCaption = 5443;
constexpr WORD kCancelCaption = 5462;
constexpr WORD kViewCaption = 5463;
constexpr WORD kNav1Caption = 5526;
constexpr WORD kNav2Caption = 5527;

// The drop-down style goes with a pop-up index in the button's last word; plain buttons carry
// NOMENU there.
constexpr WORD kMenuButton = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
constexpr WORD kPlainButton = TBSTYLE_AUTOSIZE;

constexpr plat::MenuTemplateItem Item(UINT id, const WCHAR* text)
{
    return {0, id, text, nullptr, 0};
}

// N is deduced from the array, so the item count follows the list when entries are added or
// removed. Only a pointer to the items is kept, so the array must outlive the menu; the lists here
// have static storage.
template <size_t N>
constexpr plat::MenuTemplateItem Popup(const WCHAR* text, const plat::MenuTemplateItem (&items)[N])
{
    // A pop-up has id 0, since choosing it opens its items instead of sending a command.
    return {MF_POPUP, 0, text, items, static_cast<UINT>(N)};
}

const plat::MenuTemplateItem kSceneryItems[] = {
    Item(5513, u"Airports"),
    Item(5514, u"Vors"),
    Item(5515, u"Ndbs"),
};

const plat::MenuTemplateItem kDayHourItems[] = {
    Item(32784, u"Day"),
    Item(32785, u"Night"),
    Item(32786, u"Twilight"),
};

const plat::MenuTemplateItem kFlyItems[] = {
    Item(32787, u"Sel. Scenery"),
    Item(5442, u"Sel. Aircraft"),
    Item(32794, u"Load situation"),
    Item(32793, u"Save situation"),
    Popup(u"Scenery", kSceneryItems),
    Popup(u"Day hour", kDayHourItems),
    Item(5528, u"Avionics"),
    Item(32790, u"Talk ATC"),
};

const plat::MenuTemplateItem kCompressItems[] = {
    Item(32778, u"1/2x"), Item(32779, u"1x"), Item(32780, u"2x"),
    Item(32781, u"4x"),   Item(32782, u"8x"), Item(32783, u"16x"),
};

// Exit has id 1, the value of IDOK, which the OK buttons below also send.
const plat::MenuTemplateItem kOptionsItems[] = {
    Popup(u"Compress", kCompressItems),
    Item(5529, u"Weather"),
    Item(1013, u"Sound"),
    Item(40001, u"Help"),
    Item(5543, u"About"),
    Item(1, u"Exit"),
};

// The last word of each g_MainMenuBar button is an index into this list, so reordering it means
// changing those words too.
const plat::MenuTemplateItem kMainMenuItems[] = {
    Popup(u"Fly", kFlyItems),
    Popup(u"Options", kOptionsItems),
};

} // namespace

// "Fly" and "Options" open the first and second pop-ups of menu 5440.
const WORD g_MainMenuBar[kTwoButtonBarWords] = {
    5440, 2,
    I_IMAGENONE, 1, TBSTATE_ENABLED, kMenuButton, kFlyCaption, 0, 0,
    I_IMAGENONE, 2, TBSTATE_ENABLED, kMenuButton, kOptionsCaption, 0, 1,
};

// Menu id 0 and NOMENU mean that no button opens a pop-up. Ids 1 and 2 equal IDOK and IDCANCEL.
const WORD g_OkCancelMenuBar[kTwoButtonBarWords] = {
    0, 2,
    I_IMAGENONE, 1, TBSTATE_ENABLED, kPlainButton, kOkCaption, 0, NOMENU,
    I_IMAGENONE, 2, TBSTATE_ENABLED, kPlainButton, kCancelCaption, 0, NOMENU,
};

// View sends its own id 5502 instead of 2, so it is not taken for IDCANCEL.
const WORD g_OkViewMenuBar[kTwoButtonBarWords] = {
    0, 2,
    I_IMAGENONE, 1, TBSTATE_ENABLED, kPlainButton, kOkCaption, 0, NOMENU,
    I_IMAGENONE, 5502, TBSTATE_ENABLED, kPlainButton, kViewCaption, 0, NOMENU,
};

// Two header words and one group of seven fill the 9 words; a second button needs both a count of
// 2 and the larger array size.
const WORD g_OkMenuBar[kOneButtonBarWords] = {
    0, 1,
    I_IMAGENONE, 1, TBSTATE_ENABLED, kPlainButton, kOkCaption, 0, NOMENU,
};

// Here the command ids equal the caption string ids, 5526 and 5527.
const WORD g_NavMenuBar[kTwoButtonBarWords] = {
    0, 2,
    I_IMAGENONE, 5526, TBSTATE_ENABLED, kPlainButton, kNav1Caption, 0, NOMENU,
    I_IMAGENONE, 5527, TBSTATE_ENABLED, kPlainButton, kNav2Caption, 0, NOMENU,
};

// This count is written by hand, unlike those made by Popup, and must match the length of
// kMainMenuItems.
const plat::MenuTemplate g_MainMenu = {kMainMenuItems, 2};
