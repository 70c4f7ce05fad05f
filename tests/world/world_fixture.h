// A program folder for world tests: the generated program folder's data
// (models, aircraft, ground files) copied into a temporary folder, with the
// test's own sceneries written beside them by the scenery writer.
#pragma once

#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tools/datagen/scenery_writer.h"

class WorldFolder {
public:
    WorldFolder();
    ~WorldFolder();
    WorldFolder(const WorldFolder&) = delete;
    WorldFolder& operator=(const WorldFolder&) = delete;

    // Writes scenery/<name>.scn.
    void WriteScenery(const std::string& name, const SceneryData& scenery) const;
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    // A one-triangle model of the given size exponent as models/<name>.ob3.
    void WriteModel(const std::string& name, int radius = 3) const;

    TempDir dir;
};

// Points g_ProgramFolder at the generated program folder of the build, for
// tests that read the sample sceneries as they ship.
void UseGeneratedProgramFolder();

// A small valid scenery: band images "SKYCLEAR" and "SKYOVC", no ground
// grid, no objects, one airport "HOME" at (0, 0) without runways or
// frequencies (a scenery holds at least one airport).
SceneryData MinimalScenery();
SceneryObject MakeObject(const char* model, int x, int z, int y);
// An airport with no runways and no frequencies at (x, z).
ScnAirport MakeAirport(const char* ident, int x, int z);
// A runway: heading in tens of degrees, length in feet.
ScnRunway MakeRunway(int heading, int length, float ils1 = 0, float ils2 = 0);
