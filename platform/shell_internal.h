// The shell's pieces shared by the platform's own files (dialogs, menus,
// message boxes, the single-instance lock).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace plat {

// Installs the shell's key handling (soft keys, Back, pop-ups) when it is
// not installed yet; keeps the interceptor it finds to hand other keys on.
void EnsureShellKeys();
// Redraws the soft-key bar when the window in front changed.
void ShellForegroundChanged();

// A bar made by the platform itself (message boxes): buttons of caption and
// command, Back given to `parent` as WM_HOTKEY.
struct SoftKeyButtonSpec {
    std::u16string caption;
    UINT command;
};
HWND CreateSoftKeyBar(HWND parent, const std::vector<SoftKeyButtonSpec>& buttons, bool overrideBack);

// Draws a soft-key bar with its two captions (either may be empty) into `r`.
void DrawSoftKeyBar(HDC dc, const RECT& r, const std::u16string& left, const std::u16string& right);

// The pop-up menu of a soft key: sends WM_INITMENUPOPUP to `owner`, runs a
// modal loop until an item is chosen or the pop-up is closed, and returns the
// chosen command (0 for none). `right` opens it over the right soft key.
UINT TrackSoftKeyMenu(HWND owner, HMENU menu, int index, bool right);
// A pop-up is open: keys go to it (posted to its window).
bool PopupMenuActive();
void PopupMenuKey(UINT vk);

// Private messages of the shell's own windows.
constexpr UINT kMsgSoftKey = WM_USER + 0x701;  // wParam: button index
constexpr UINT kMsgMenuKey = WM_USER + 0x702;  // wParam: virtual key
constexpr UINT kMsgBack = WM_USER + 0x703;

}  // namespace plat
