// The typed resources: one line {type name or null, type id, id, data, size}
// per entry, added by the parts that own the data. The last line only ends
// the list (an array may not be empty) and is not counted.
#include "resources/tables.h"
#include "resources/splash_bitmap.h"
#include "resources/shell_resources.h"
#include "resources/glyph_resources.h"
#include "resources/panel_bitmaps.h"
#include "resources/talk_atc_template.h"
#include "resources/dialog_templates.h"

// Maps a type and an id to the address and byte size of data defined elsewhere; bundle.cpp passes
// the table on with the count below. Numbered types leave the name null, while "RES" rows carry
// the name and type id 0. Menu and dialog rows point at template objects, so their size covers the
// struct and not the items it points to. Bar rows use sizeof on arrays, which works because
// shell_resources.h declares their lengths: g_OkMenuBar is 9 words, 18 bytes.
const plat::ResourceEntry g_ResourceEntries[] = {
    {nullptr, 2, 130, g_SplashBitmap, kSplashBitmapSize},
    {nullptr, 2, 132, g_CompassTapeBitmap, kCompassTapeBitmapSize},
    {nullptr, 2, 133, g_FlagToBitmap, kCourseFlagBitmapSize},
    {nullptr, 2, 134, g_FlagFromBitmap, kCourseFlagBitmapSize},
    {nullptr, 2, 135, g_FlagOffBitmap, kCourseFlagBitmapSize},
    {nullptr, 4, 5440, &g_MainMenu, sizeof(g_MainMenu)},
    {nullptr, 5, 156, &g_TalkAtcDialog, sizeof(g_TalkAtcDialog)},
    {nullptr, 10, 5439, g_MainMenuBar, sizeof(g_MainMenuBar)},
    {nullptr, 10, 5441, g_OkCancelMenuBar, sizeof(g_OkCancelMenuBar)},
    {nullptr, 10, 5503, g_OkViewMenuBar, sizeof(g_OkViewMenuBar)},
    {nullptr, 10, 5524, g_OkMenuBar, sizeof(g_OkMenuBar)},
    {nullptr, 10, 5525, g_NavMenuBar, sizeof(g_NavMenuBar)},
    {nullptr, 5, 5500, &g_SelectAircraftTemplate, sizeof(g_SelectAircraftTemplate)},
    {nullptr, 5, 5504, &g_AircraftPreviewTemplate, sizeof(g_AircraftPreviewTemplate)},
    {nullptr, 5, 5506, &g_SelectSceneryTemplate, sizeof(g_SelectSceneryTemplate)},
    {nullptr, 5, 5510, &g_SaveSituationTemplate, sizeof(g_SaveSituationTemplate)},
    {nullptr, 5, 5511, &g_LoadSituationTemplate, sizeof(g_LoadSituationTemplate)},
    {nullptr, 5, 5512, &g_NavRadioTemplate, sizeof(g_NavRadioTemplate)},
    {nullptr, 5, 5513, &g_AvionicsTemplate, sizeof(g_AvionicsTemplate)},
    {nullptr, 5, 5515, &g_WeatherTemplate, sizeof(g_WeatherTemplate)},
    {nullptr, 5, 5544, &g_AboutTemplate, sizeof(g_AboutTemplate)},
    {u"RES", 0, 101, g_PropellerFrame1Resource, kPropellerFrameResourceSize},
    {u"RES", 0, 102, g_PropellerFrame2Resource, kPropellerFrameResourceSize},
    {u"RES", 0, 103, g_PropellerFrame3Resource, kPropellerFrameResourceSize},
    {u"RES", 0, 110, g_GlyphSheetResource, kGlyphSheetResourceSize},
    {nullptr, 0, 0, nullptr, 0},
};

// With 25 resources and the end line the array has 26 elements, giving 25. As a compile-time
// constant it is already set when the initializer in bundle.cpp reads it, whatever order the files
// are initialized in.
const size_t g_ResourceEntryCount = sizeof(g_ResourceEntries) / sizeof(g_ResourceEntries[0]) - 1;
