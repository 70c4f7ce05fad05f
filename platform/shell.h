// The phone's shell: the soft-key bar with its pop-up menus, full-screen
// dialogs, the Back key, opening a document, and the start-up routines.
//
// The soft-key bar. A bar belongs to the window that created it; the bar of
// the foreground window is drawn in screen rows 200-219 (two captions, over
// the two soft keys) and takes the soft keys. A plain button sends
// WM_COMMAND with its command id to the bar's parent; a button with a
// sub-menu opens that pop-up of the bar's menu as a list (up and down move,
// Enter or right chooses or opens a sub-menu, left or Back goes back a
// level) after sending WM_INITMENUPOPUP, and sends only the chosen item's
// command, never its own. While a pop-up is open every key drives it.
// When the bar's window dies, so does the bar, and the bar of the window
// that is then in front is shown.
//
// Soft-key bar records are RT_RCDATA resources: an array of 16-bit words
// (WORD), in this order:
//   menu resource id (0: none), button count,
//   then for each button seven words:
//     image (I_IMAGENONE), command id, state (TBSTATE_ENABLED),
//     style (TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE = 24 for a button that opens
//     a sub-menu, TBSTYLE_AUTOSIZE = 16 for a plain one),
//     string-table id of the caption, 0,
//     index of the sub-menu in the menu resource (NOMENU: none).
// For example the bar with "Ok" (string 5443) sending command 1:
//   const WORD kBar[] = {0, 1,  I_IMAGENONE, 1, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 5443, 0, NOMENU};
// The first two buttons are shown; a record shorter than its count says is
// refused.
//
// The Back key: by default the shell handles it itself when it is released,
// as SHSendBackToFocusWindow does. A bar sent SHCMBM_OVERRIDEKEY for VK_TBACK
// with SHMBOF_NODEFAULT | SHMBOF_NOTIFY in both words of lParam
// (0x00030003) instead gives Back to its parent as WM_HOTKEY, on the press
// and on the release: lParam's high word the key, its low word the
// modifiers, with MOD_KEYUP (0x1000) on the release. The soft keys and an
// overridden Back never arrive as WM_KEYDOWN.
#pragma once

#include "platform/types.h"

#define I_IMAGENONE 65534
#define TBSTATE_ENABLED 4
#define TBSTYLE_DROPDOWN 8
#define TBSTYLE_AUTOSIZE 16
#define NOMENU 65535

// The menu-bar record the program fills (the program passes its own size in
// cbSize, which is accepted as given).
typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;  // the bar record's resource id
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the bar
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

BOOL SHCreateMenuBar(SHMENUBARINFO* info);

#define SHCMBM_OVERRIDEKEY 0x0593
#define SHMBOF_NODEFAULT 0x00000001
#define SHMBOF_NOTIFY 0x00000002
#define MOD_KEYUP 0x1000

// Full-screen dialogs.
typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
BOOL SHInitDialog(SHINITDLGINFO* info);

// The shell's Back handling, for a program that took Back over and hands it
// on (called on the release): when the focused window is an edit that can be
// edited and holds text, it deletes the selection or the character before
// the caret; anything else (a read-only edit included) cancels the dialog
// that holds the focus with IDCANCEL.
void SHSendBackToFocusWindow(UINT msg, WPARAM wParam, LPARAM lParam);

// Called once at start-up; there is nothing to set up (the built-in control
// classes always exist).
void SHInitExtraControls();
void InitCommonControls();

// Opening a document with the desktop's handler.
typedef struct tagSHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
} SHELLEXECUTEINFO, *LPSHELLEXECUTEINFO;
// A "file://" path of the phone (backslashes, doubled ones taken as one) is
// opened as the file URL of the matching Linux file with xdg-open, given as
// one argument and never through a shell. Headless runs only record it.
BOOL ShellExecuteEx(SHELLEXECUTEINFO* info);
