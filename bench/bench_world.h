// What the view and tick benches share: a clean platform with its own
// settings store, the places they measure (the New York start, held over
// Manhattan at 1,000 ft, the same over a synthetic city with ten times New
// York's objects) and the city's program folder, written with the data
// generator's scenery writer.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "flight/flight_model.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "render/palette.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "tools/datagen/scenery_writer.h"
#include "ui/window.h"
#include "world/scenery_file.h"

namespace bench_world {

inline std::string RegistryFile(const char* bench)
{
    return (std::filesystem::temp_directory_path() / (std::string(bench) + "_" + std::to_string(getpid())))
        .string();
}

// Every run of a bench starts as the program does: the platform reset (its
// window classes with it, so the framework registers its own again), a
// fresh day clock, the settings opened.
inline void Prepare(CApplication& app, const std::string& registry)
{
    plat::ResetPlatform();
    g_bWndClassRegistered = 0;
    g_hInstance = GetModuleHandleW(nullptr);
    g_LastDayClockTick = 0;
    plat::SetRegistryFile(registry);
    plat::SetDataDir(TARVEX_BIN_DIR);
    plat::SetResourceBundle(&g_ProgramResources);
    app.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    BuildFixedPointTables();
}

enum Place { kNewYorkStart = 0, kManhattan = 1, kCity = 2 };

inline const char* PlaceName(int place)
{
    return place == kNewYorkStart ? "New York start" : (place == kManhattan ? "Manhattan 1000 ft" : "city x10");
}

// Over Midtown Manhattan, the scenery's origin, at 1,000 ft (160 units a
// foot), as the frame starts. Put back before every step, so that every
// step flies the same scene and never reaches the ground.
inline void HoldOverManhattan(CFlightModel* fm)
{
    if (!fm)
        return;
    fm->m_Body.m_Position = {0.0, 160000.0, 0.0};
    fm->m_Body.m_Velocity = {0.0, 0.0, 0.0};
    fm->m_Body.Integrate(fm, 0.0);
}

// The generated program folder of the build.
inline std::filesystem::path ProgramFolder()
{
    return TARVEX_BIN_DIR;
}

// A program folder beside the generated one: its folders and files linked,
// and scenery/City.scn: "New York" with every object ten times, the copies
// spread over a 5 x 2 grid of 40,000-unit steps around the original's place.
// Returns the folder (empty on failure); the caller removes it.
inline std::filesystem::path MakeCityFolder()
{
    namespace fs = std::filesystem;
    const fs::path generated = ProgramFolder();
    std::ifstream in(generated / "scenery" / "New York.scn", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CSceneryFile york;
    if (bytes.empty() || york.Parse(bytes.data(), bytes.size(), 0) != 0)
        return {};
    SceneryData city;
    city.header = york.m_Header;
    city.points.assign(york.m_pPoints, york.m_pPoints + york.m_Header.pointCount);
    city.navaids.assign(york.m_pNavaids, york.m_pNavaids + york.m_Header.navaidCount);
    city.airports.assign(york.m_pAirports, york.m_pAirports + york.m_Header.airportCount);
    for (int i = 0; i < york.m_Header.objectCount; ++i) {
        const ScnObjectRecord& r = york.m_pObjects[i];
        for (int k = 0; k < 10; ++k) {
            SceneryObject o;
            o.record = r;
            o.record.parts = nullptr;
            o.record.x += (k % 5 - 2) * 40000;
            o.record.z += (k / 5 * 2 - 1) * 40000;
            o.parts.assign(r.parts, r.parts + r.partCount);
            city.objects.push_back(o);
        }
    }
    const fs::path folder = fs::temp_directory_path() / ("bench_city_" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder / "scenery");
    for (const fs::directory_entry& e : fs::directory_iterator(generated)) {
        const fs::path name = e.path().filename();
        if (name == "scenery") {
            for (const fs::directory_entry& s : fs::directory_iterator(e.path()))
                fs::create_symlink(s.path(), folder / "scenery" / s.path().filename());
        } else {
            fs::create_symlink(e.path(), folder / name);
        }
    }
    const std::vector<uint8_t> scn = BuildSceneryFile(city);
    std::ofstream out(folder / "scenery" / "City.scn", std::ios::binary);
    out.write(reinterpret_cast<const char*>(scn.data()), (std::streamsize)scn.size());
    return out ? folder : fs::path();
}

// The folder as the program's folder names it: backslashes, one at the end.
inline CWString ProgramFolderName(const std::filesystem::path& folder)
{
    std::u16string name;
    for (char c : folder.string())
        name += c == '/' ? u'\\' : static_cast<char16_t>(c);
    name += u'\\';
    return CWString(name.c_str());
}

}  // namespace bench_world
