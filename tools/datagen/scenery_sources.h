// The sample sceneries, read from their TOML sources in data/scenery: each
// becomes scenery/<name>.scn with its ground grid, height map and band
// images in ground/.
#pragma once

#include <string>

#include "tools/datagen/scenery_writer.h"

// Every data/scenery/*.toml. False (after a message) when a source is
// unreadable or breaks a rule of the format (a name too long for its
// field, two stations of one scenery on the same frequency key).
bool WriteSceneries(const std::string& folder);

// One source into its scenery and ground files; the ground files are
// written to folder as well. Exposed for the tests.
bool BuildSceneryFromToml(const std::string& tomlPath, const std::string& folder, SceneryData& scenery,
                          std::string& name);
