// The situations of the program folder, written by the system's own
// situation writer from worlds of the generated scenery: the start and the
// sample aero-tow.
#include <cstdio>
#include <filesystem>

#include "core/datafile.h"
#include "core/stream.h"
#include "platform/files.h"
#include "render/model.h"
#include "tools/datagen/datagen.h"
#include "world/situation.h"
#include "world/world.h"

namespace {

bool WriteWorld(const std::string& folder, const char* file, CWorld& world)
{
    CMemoryStream stream;
    if (!WriteSituation(&world, stream, u"")) {
        std::fprintf(stderr, "datagen: cannot write %s\n", file);
        return false;
    }
    return WriteDataFile(folder, file, std::vector<uint8_t>(stream.m_pBuffer, stream.m_pBuffer + stream.m_nSize));
}

}  // namespace

bool WriteSituations(const std::string& folder)
{
    const std::string absolute = std::filesystem::absolute(folder).string() + "/";
    const CWString saved = g_ProgramFolder;
    g_ProgramFolder = CWString(plat::ToSystemPath(absolute).c_str());
    LoadCommonModels();
    bool ok = false;
    {
        // A world without traffic: the start is the scenery's own, with the
        // aircraft at rest, the weather and the hour of a new world.
        CWorld world(u"New York", u"Cessna 150", 0);
        ok = WriteWorld(folder, "stn/DEFAULT.stn", world);
    }
    {
        // The sample aero-tow: the same start with the sailplane at rest
        // behind the Rallye, the rope on.
        CWorld world(u"New York", u"Sailplane", 0);
        world.LaunchGlider();
        ok = world.m_pTowFlightModel && WriteWorld(folder, "stn/Aerotow.stn", world) && ok;
    }
    FreeAllModels();
    g_ProgramFolder = saved;
    return ok;
}
