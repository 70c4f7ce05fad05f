// Message boxes.
//
// Every box is recorded (text, title, type) for tests to read, and printed on
// standard error. Without a handler (headless runs) it is answered at once
// with its default button; the desktop form installs a handler that shows a
// real modal box on the phone screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu

#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONMASK 0x000000F0u

#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Returns the button pressed (IDOK, IDYES, ...).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR title, UINT type);
// The narrow form of the desktop launcher; narrow text is UTF-8.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR title, UINT type);

namespace plat {

struct RecordedMessageBox {
    std::u16string text;
    std::u16string title;
    UINT type;
    int answer;  // the button that closed it
};

const std::vector<RecordedMessageBox>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

// The buttons of a box type in their order (MB_YESNO gives IDYES, IDNO).
std::vector<int> MessageBoxButtons(UINT type);
// The default button: the one MB_DEFBUTTONn names, the first when it names
// none.
int DefaultMessageBoxButton(UINT type);

// Shows a box and returns the button pressed. When set, it is called instead
// of answering with the default button; recording still happens. An empty
// function removes it.
typedef std::function<int(HWND owner, const std::u16string& text, const std::u16string& title, UINT type)>
    MessageBoxHandler;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace plat
