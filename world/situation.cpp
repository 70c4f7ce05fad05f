// Situations: the start and reload paths of the main window come through
// here. The file format is not read or written yet, so every situation is
// missing.
#include "world/situation.h"
#include "world/world_host.h"


namespace {

// The scenery built when the situation file is missing.
constexpr const WCHAR* kDefaultScenery = u"New York";

}  // namespace

CWorld* LoadSituation(const WCHAR*, CWString&, CWorld*)
{
    GetWorldHost().selectScenery(kDefaultScenery);
    return nullptr;
}

int SaveSituation(CWorld*, const WCHAR*, const WCHAR*)
{
    return 0;
}
