/*
 * Runs three writers on one folder and combines their results.
 */
#include "tools/datagen/scenery_data.h"

#include "tools/datagen/scenery_models.h"
#include "tools/datagen/scenery_sources.h"

bool WriteStars(const std::string& folder);

bool WriteWorldData(const std::string& folder)
{
    bool ok = WriteSceneryModels(folder);
    // The call precedes ok, so an earlier failure cannot skip it.
    ok = WriteSceneries(folder) && ok;
    ok = WriteStars(folder) && ok;
    return ok;
}
