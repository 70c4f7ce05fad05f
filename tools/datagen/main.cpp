// datagen FOLDER: writes the program folder. Each area of the system that
// needs data adds its own Write function here.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/fixed.h"
#include "tools/datagen/aircraft.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/panel.h"
#include "tools/datagen/scenery_data.h"
#include "tools/datagen/sounds.h"

bool WriteDataFile(const std::string& folder, const std::string& relative,
                   const std::vector<uint8_t>& bytes)
{
    std::filesystem::path path = std::filesystem::path(folder) / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    if (!out) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: datagen FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The mesh defaults (group centres) use the fixed-point tables.
    BuildFixedPointTables();
    bool ok = true;
    ok = WriteModels(folder) && ok;
    ok = WriteWorldData(folder) && ok;
    ok = WriteAircraft(folder) && ok;
    ok = WriteSounds(folder) && ok;
    ok = WritePanels(folder) && ok;
    ok = WriteHelpPage(folder) && ok;
    // Last: it builds a world of what was written before.
    ok = ok && WriteSituations(folder);
    return ok ? 0 : 1;
}
