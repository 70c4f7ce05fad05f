// The world's data: the sample sceneries with their ground files, the
// scenery models and the star catalogue.
#pragma once

#include <string>

bool WriteWorldData(const std::string& folder);
