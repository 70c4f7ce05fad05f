// flighttest AIRCRAFT [--data-dir DIR]: flies the aircraft of the program
// folder through the bench's manoeuvres and prints one line per figure,
// "name value unit". Exits 1 when a figure misses its band (each miss is
// named on the error output), 2 when the aircraft cannot be loaded.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/datafile.h"
#include "core/fixed.h"
#include "platform/files.h"
#include "render/model.h"
#include "tools/flighttest/bands.h"
#include "tools/flighttest/manoeuvres.h"

namespace {

// The program folder: the tools folder's sibling bin/, as the build lays
// them out, unless --data-dir names another.
CWString ProgramFolder(const char* dataDir)
{
    if (dataDir) {
        std::string dir = dataDir;
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        return CWString(dir.c_str());
    }
    WCHAR path[512] = {};
    GetModuleFileNameW(nullptr, path, 512);
    CWString folder, name;
    SplitPath(path, folder, name);
    return folder + u"..\\bin\\";
}

}  // namespace

int main(int argc, char** argv)
{
    const char* aircraft = nullptr;
    const char* dataDir = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--data-dir") == 0 && i + 1 < argc)
            dataDir = argv[++i];
        else if (!aircraft && argv[i][0] != '-')
            aircraft = argv[i];
        else {
            std::fprintf(stderr, "usage: flighttest AIRCRAFT [--data-dir DIR]\n");
            return 2;
        }
    }
    if (!aircraft) {
        std::fprintf(stderr, "usage: flighttest AIRCRAFT [--data-dir DIR]\n");
        return 2;
    }
    BuildFixedPointTables();
    g_ProgramFolder = ProgramFolder(dataDir);
    const std::vector<flighttest::Figure> figures = flighttest::FlyAll(aircraft);
    FreeAllModels();
    if (figures.empty()) {
        std::fprintf(stderr, "flighttest: cannot load the aircraft \"%s\" or its model\n", aircraft);
        return 2;
    }
    for (const flighttest::Figure& f : figures)
        std::printf("%s %.1f %s\n", f.name.c_str(), f.value, f.unit.c_str());
    const std::vector<std::string> missed = flighttest::MissedBands(aircraft, figures);
    for (const std::string& m : missed)
        std::fprintf(stderr, "flighttest: %s\n", m.c_str());
    return missed.empty() ? 0 : 1;
}
