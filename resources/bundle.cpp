// The program's own resources as one bundle.
#include "resources/tables.h"

const plat::ResourceBundle g_ProgramResources = {
    g_StringTable, g_StringTableCount, g_ResourceEntries, g_ResourceEntryCount,
};
