// The demo's soft keys, pop-up menu, dialog and message box.
#pragma once

#include "platform/types.h"

// Called from the main window's WM_CREATE: installs the demo's resources and
// makes its soft-key bar ("Menu", "Dialog"; Back goes to the window as
// WM_HOTKEY).
void DemoCreateSoftKeys(HWND main);
// WM_COMMAND of the main window; true when it was one of the demo's.
bool DemoCommand(HWND main, WPARAM wParam);
// WM_INITMENUPOPUP of the main window.
void DemoInitMenuPopup(HMENU menu);
