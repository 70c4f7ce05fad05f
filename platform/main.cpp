// The process entry point: parses the platform's options, picks the front
// end, installs the program's resources, data folder and settings store, and
// calls WinMain, whose result is the exit code (-1 reaches the shell as 255).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input_internal.h"
#include "platform/loop_internal.h"
#include "platform/options.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/shell_instance.h"
#include "platform/state_hook.h"
#include "platform/window.h"

// The program's entry, defined by the system.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int show);

// The program's resources, when the program links them in.
#pragma weak g_ProgramResources

namespace {

bool g_screenshotTaken = false;

// The screen and the state dump at the end of the run: taken when the quit
// message is first taken from the queue, while the windows are still there.
void TakeFinalScreenshot() {
    if (g_screenshotTaken) return;
    g_screenshotTaken = true;
    const std::string& path = plat::GetOptions().screenshot;
    if (!path.empty()) plat::SaveScreenshot(path);
    plat::WriteStateFile(plat::GetOptions().stateOut);
}

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    plat::Options options;
    std::string error;
    switch (plat::ParseOptions(argc, argv, &options, &error)) {
        case plat::ParseResult::Help: std::fputs(plat::HelpText(), stdout); return 0;
        case plat::ParseResult::Version: std::printf("Tarvex %s\n", plat::VersionText()); return 0;
        case plat::ParseResult::Error:
            std::fprintf(stderr, "Tarvex: %s (see --help)\n", error.c_str());
            return 2;
        case plat::ParseResult::Run: break;
    }

    std::string script;
    if (!options.keys.empty()) {
        std::ifstream in(options.keys, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "Tarvex: cannot read the key script %s\n", options.keys.c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    plat::SetOptions(options);

    const plat::Backend* backend = nullptr;
    if (!options.headless && HaveDisplay()) {
        const plat::Backend* sdl = plat::FindBackend("sdl");
        if (sdl && sdl->start(options)) backend = sdl;
    }
    if (!backend) {
        backend = plat::FindBackend("headless");
        backend->start(options);
    }
    plat::SetActiveBackend(backend);

    // Times in the key script and --seconds count from here.
    DWORD start = GetTickCount();
    if (!script.empty()) {
        std::vector<plat::ScheduledEvent> events;
        if (!plat::ParseKeyScript(script, start, &events, &error)) {
            std::fprintf(stderr, "Tarvex: %s: %s\n", options.keys.c_str(), error.c_str());
            backend->stop();
            return 2;
        }
        for (const plat::ScheduledEvent& e : events) plat::Schedule(e);
    }
    if (options.seconds >= 0)
        plat::SetRunEnd(start + static_cast<DWORD>(options.seconds * 1000.0 + 0.5));
    plat::SetQuitObserver(TakeFinalScreenshot);

    if (&g_ProgramResources) plat::SetResourceBundle(&g_ProgramResources);
    if (!options.dataDir.empty()) plat::SetDataDir(options.dataDir);
    if (!options.registry.empty()) plat::SetRegistryFile(options.registry);
    plat::UseSingleInstance(true);

    WCHAR cmdLine[1] = {0};
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, cmdLine, SW_SHOW);
    TakeFinalScreenshot();
    backend->stop();
    return result;
}
