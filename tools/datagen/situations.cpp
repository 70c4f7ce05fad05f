// The start situation of the program folder, written by the system's own
// situation writer from a world of the generated scenery.
#include <cstdio>
#include <filesystem>

#include "core/datafile.h"
#include "core/stream.h"
#include "platform/files.h"
#include "render/model.h"
#include "tools/datagen/datagen.h"
#include "world/situation.h"
#include "world/world.h"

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
        CMemoryStream stream;
        if (WriteSituation(&world, stream, u"")) {
            ok = WriteDataFile(folder, "stn/DEFAULT.stn",
                               std::vector<uint8_t>(stream.m_pBuffer, stream.m_pBuffer + stream.m_nSize));
        } else {
            std::fprintf(stderr, "datagen: cannot write the start situation\n");
        }
    }
    FreeAllModels();
    g_ProgramFolder = saved;
    return ok;
}
