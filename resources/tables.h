// The tables of the program's resources, each defined in its own file and
// gathered into g_ProgramResources by bundle.cpp.
#pragma once

#include <cstddef>

#include "platform/resources.h"

// The string table, ordered by id (strings.cpp).
extern const plat::StringEntry g_StringTable[];
extern const size_t g_StringTableCount;

// Bitmaps, menus, dialog templates, soft-key bar records and raw blobs
// (entries.cpp).
extern const plat::ResourceEntry g_ResourceEntries[];
extern const size_t g_ResourceEntryCount;
