// Dialog template 156, "Talk to ATC": one list box (id 1010) over the
// dialog, filled with the requests and then the airports.
#pragma once

#include "platform/controls.h"
#include "platform/dialog.h"

inline const plat::DialogItemTemplate g_TalkAtcItems[] = {
    {WC_LISTBOXW, 1010, WS_VISIBLE | WS_TABSTOP, 2, 2, 113, 114, nullptr, 0},
};
inline const plat::DialogTemplate g_TalkAtcDialog = {0x80c800c0, 117, 120, u"Talk to ATC", g_TalkAtcItems, 1};
