// Aircraft descriptions from their readable sources: a TOML file per
// aircraft in data/aircraft/ becomes an ".air" image.
#pragma once

#include <string>

#include "tools/datagen/air_writer.h"

struct AircraftSource {
    std::string file;  // the aircraft's name: aircraft\<file>.air
    AirImage image;
};

// Reads one source; false with a reason in `error`.
bool ReadAircraftSource(const std::string& path, AircraftSource& out, std::string& error);
