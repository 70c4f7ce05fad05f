// The shell's resources: the soft-key bar records and the main window's
// soft-key menu (shell_resources.cpp).
#pragma once

#include "platform/menu.h"
#include "platform/types.h"

// Soft-key bar records: menu id, button count, seven words per button.
inline constexpr size_t kOneButtonBarWords = 2 + 7;
inline constexpr size_t kTwoButtonBarWords = 2 + 2 * 7;
extern const WORD g_MainMenuBar[kTwoButtonBarWords];      // 5439
extern const WORD g_OkCancelMenuBar[kTwoButtonBarWords];  // 5441
extern const WORD g_OkViewMenuBar[kTwoButtonBarWords];    // 5503
extern const WORD g_OkMenuBar[kOneButtonBarWords];        // 5524
extern const WORD g_NavMenuBar[kTwoButtonBarWords];       // 5525

// Menu 5440: the "Fly" and "Options" pop-ups of the main window.
extern const plat::MenuTemplate g_MainMenu;
