// The Smartphone shell as the program uses it: soft-key bars, full-screen
// dialogs and the Back key.
#pragma once

#include "platform/shell.h"
#include "platform/types.h"

class CWindow;

// The shell's menu-bar record last filled; its bar handle is the current
// soft-key bar.
extern SHMENUBARINFO g_MenuBarInfo;
// The dialog last made full screen (never cleared).
extern HWND g_hwndDialog;

// The modifier bit of WM_HOTKEY that marks a key's release.
constexpr UINT kHotKeyUpFlag = MOD_KEYUP;

// Soft-key bars, by the id of their RCDATA record.
constexpr UINT kMainMenuBar = 5439;
constexpr UINT kOkCancelMenuBar = 5441;
constexpr UINT kOkViewMenuBar = 5503;
constexpr UINT kOkMenuBar = 5524;
constexpr UINT kNavMenuBar = 5525;

// Creates the soft-key bar `barId` for the window; it becomes the current
// bar. Returns the shell's result.
BOOL CreateMenuBar(CWindow* window, UINT barId);
BOOL CreateOkCancelMenuBar(CWindow* window);
// Sizes the dialog to the full screen and remembers it in g_hwndDialog.
void InitDialogFullScreen(CWindow* dialog);
// Asks the current bar to hand the Back key to the program as WM_HOTKEY
// (down and up) instead of handling it itself. The argument is not used.
void OverrideBackKey(CWindow* window);
// Hands a Back key message on to the window that has the focus.
void ForwardBackKey(UINT message, WPARAM wParam, LPARAM lParam);
