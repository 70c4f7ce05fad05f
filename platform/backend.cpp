// The table of front ends, chosen by name at start-up.
#include "platform/backend.h"

#include <cstdio>

#include "platform/gdi_internal.h"
#include "platform/png.h"

namespace plat {

// A namespace-scope const is private to its file unless declared extern, so the definitions say
// extern too.
extern const Backend kHeadlessBackend;
#ifdef TARVEX_HAVE_SDL
extern const Backend kSdlBackend;
#endif

namespace {

const Backend* const kBackends[] = {
#ifdef TARVEX_HAVE_SDL
    &kSdlBackend,
#endif
    &kHeadlessBackend,
};

// Never null: SetActiveBackend turns null into the headless table, so callers can use
// ActiveBackend() unchecked.
const Backend* g_active = &kHeadlessBackend;

}  // namespace

const Backend* FindBackend(const std::string& name) {
    // The match is exact and case-sensitive.
    for (const Backend* b : kBackends)
        if (name == b->name) return b;
    return nullptr;
}

const Backend* ActiveBackend() { return g_active; }

// Only swaps the pointer; neither table's start() nor stop() is called here.
void SetActiveBackend(const Backend* backend) { g_active = backend ? backend : &kHeadlessBackend; }

bool SaveScreenshot(const std::string& path) {
    if (WritePngRgb(path, ScreenWidth(), ScreenHeight(), ScreenPixels())) return true;
    std::fprintf(stderr, "Tarvex: cannot write the screenshot %s\n", path.c_str());
    return false;
}

}  // namespace plat
