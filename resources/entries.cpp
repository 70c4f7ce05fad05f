// The typed resources: one line {type name or null, type id, id, data, size}
// per entry, added by the parts that own the data. The last line only ends
// the list (an array may not be empty) and is not counted.
#include "resources/tables.h"
#include "resources/splash_bitmap.h"

const plat::ResourceEntry g_ResourceEntries[] = {
    {nullptr, 2, 130, g_SplashBitmap, kSplashBitmapSize},
    {nullptr, 0, 0, nullptr, 0},
};

const size_t g_ResourceEntryCount = sizeof(g_ResourceEntries) / sizeof(g_ResourceEntries[0]) - 1;
