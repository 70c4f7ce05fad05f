// The main window's Talk ATC command (menu item 32790, also posted by the
// "ATC COMM" key).
#pragma once

#include "platform/types.h"

class CMainWindow;

constexpr UINT kTalkAtcCommand = 32790;

// With the tick suspended: the Talk-to-ATC dialog when a station listens
// on the user's COM frequency, else string 267 with the hand icon.
void OnTalkAtc(CMainWindow* window);
