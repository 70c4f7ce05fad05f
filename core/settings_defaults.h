// Every setting of the program, with its default, in one place. A setting is
// a flat registry value named section + "\" + entry directly under the
// program's key; callers read it through CApplication with these records so
// that no default is written twice.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct CIntSetting {
    const WCHAR* section;
    const WCHAR* entry;
    int32_t defaultValue;
};

struct CStringSetting {
    const WCHAR* section;
    const WCHAR* entry;
    const WCHAR* defaultValue;
};

// Crash detection on.
inline constexpr CIntSetting SETTING_CRASH_DETECT = {u"CRASH", u"DETECT", 1};
// On-screen view buttons shown all the time.
inline constexpr CIntSetting SETTING_UI_FIXEDGUIDES = {u"UI", u"FixedGuides", 0};
// Sound off.
inline constexpr CIntSetting SETTING_SND_MUTE = {u"SND", u"MUTE", 0};
// Read at main-window creation; nothing depends on it.
inline constexpr CIntSetting SETTING_MISC_REFRESH = {u"MISC", u"REFRESH", 10};
// Render quality: pixels between exact texture solves.
inline constexpr CIntSetting SETTING_MISC_QUALITY = {u"MISC", u"QUALITY", 24};
// Simple drawing mode.
inline constexpr CIntSetting SETTING_RENDER_SIMPLE = {u"RENDER", u"SIMPLE", 0};
// Fast texture solve.
inline constexpr CIntSetting SETTING_MISC_FASTTEX = {u"MISC", u"FASTTEX", 0};
// Read at main-window creation into a field; nothing depends on it.
inline constexpr CIntSetting SETTING_MISC_MIDMAP = {u"MISC", u"MIDMAP", 1};
// Fast view mode.
inline constexpr CIntSetting SETTING_VIEW_FAST = {u"VIEW", u"FAST", 0};
// Start from the situation "DEFAULT" (1) or "TEMP" (0).
inline constexpr CIntSetting SETTING_MISC_DEFAULT = {u"MISC", u"DEFAULT", 1};
// Scenery used last.
inline constexpr CStringSetting SETTING_SCEN_FILE = {u"SCEN", u"FILE", u"New York"};
// Registration (call sign) of the user's aircraft.
inline constexpr CStringSetting SETTING_MISC_MAT = {u"MISC", u"MAT", u"N2345M"};
// The user's aircraft.
inline constexpr CStringSetting SETTING_MISC_PLANE = {u"MISC", u"PLANE", u"Cessna 150"};
// Far drawing distance.
inline constexpr CIntSetting SETTING_RENDER_FAR = {u"RENDER", u"FAR", 5};
// Number of traffic aircraft.
inline constexpr CIntSetting SETTING_DYN_NUM = {u"Dyn", u"Num", 120};
// Radio stations on.
inline constexpr CIntSetting SETTING_DYN_ATC = {u"Dyn", u"ATC", 1};
// Thermals on.
inline constexpr CIntSetting SETTING_GLID_TERM = {u"GLID", u"TERM", 1};
// Thermal activity.
inline constexpr CIntSetting SETTING_GLID_TERM_ACT = {u"GLID", u"TERM_ACT", 50};
// Easy thermals.
inline constexpr CIntSetting SETTING_GLID_TERM_EASY = {u"GLID", u"TERM_EASY", 1};
// Glider launch by winch instead of aero-tow.
inline constexpr CIntSetting SETTING_GLID_WINCH = {u"GLID", u"WINCH", 0};
// Tow plane.
inline constexpr CStringSetting SETTING_GLID_OTHER = {u"GLID", u"OTHER", u"Cessna 150"};

inline constexpr const CIntSetting* g_IntSettings[] = {
    &SETTING_CRASH_DETECT, &SETTING_UI_FIXEDGUIDES, &SETTING_SND_MUTE,    &SETTING_MISC_REFRESH,
    &SETTING_MISC_QUALITY, &SETTING_RENDER_SIMPLE,  &SETTING_MISC_FASTTEX, &SETTING_MISC_MIDMAP,
    &SETTING_VIEW_FAST,    &SETTING_MISC_DEFAULT,   &SETTING_RENDER_FAR,   &SETTING_DYN_NUM,
    &SETTING_DYN_ATC,      &SETTING_GLID_TERM,      &SETTING_GLID_TERM_ACT, &SETTING_GLID_TERM_EASY,
    &SETTING_GLID_WINCH,
};

inline constexpr const CStringSetting* g_StringSettings[] = {
    &SETTING_SCEN_FILE,
    &SETTING_MISC_MAT,
    &SETTING_MISC_PLANE,
    &SETTING_GLID_OTHER,
};
