// Shared pieces of the dialog, soft-key and message-box tests: a resource
// bundle with soft-key bars, a menu and strings; a fixture that installs it
// on a fresh platform; scripted keys and probes that run inside modal loops;
// and a dialog procedure that does what the program's dialog framework does
// (full screen, its own bar, Back taken over and handed back to the shell).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"

namespace dlgtest {

// Bar 5439 ("Fly" opens pop-up 0 of menu 5440, "Options" pop-up 1), bar 5441
// ("Ok" 1, "Cancel" 2), bar 9999 (a record shorter than its count).
extern const plat::ResourceBundle kBundle;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Presses (down and up) each key in turn, `stepMs` apart, starting `startMs`
// from now; returns the time after the last one.
DWORD ScheduleKeys(const std::vector<UINT>& keys, DWORD startMs = 10, DWORD stepMs = 10);
// Runs `probe` once, `delayMs` from now, from a timer (so also inside a modal loop).
void ScheduleProbe(DWORD delayMs, std::function<void()> probe);

// What the dialog procedure records and does.
struct DialogScript {
    // Called from WM_INITDIALOG (after the framework's set-up).
    std::function<void(HWND)> init;
    // Called for every WM_COMMAND that is not IDOK or IDCANCEL, and for WM_HSCROLL.
    std::function<void(HWND, UINT, WPARAM, LPARAM)> other;
    bool fullScreen = true;
    bool ownBar = true;  // bar 5441 with Back taken over
    // Filled when the dialog ends: the focused control's id and every
    // control's text by id.
    int focusId = -1;
    std::vector<std::pair<int, std::u16string>> texts;
    std::u16string Text(int id) const;
};

// Runs a dialog from `t` with the script; returns DialogBoxIndirectParamW's result.
INT_PTR RunDialog(const plat::DialogTemplate& t, DialogScript* script, HWND owner = nullptr);

// A plain top-level window (maximised, shown) whose messages are logged.
struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Logged>& Log();
HWND MakeMainWindow(const WCHAR* title, UINT barId);
std::vector<Logged> LoggedOf(UINT msg);

}  // namespace dlgtest
