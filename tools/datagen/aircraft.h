// The aircraft of the program folder: models/ and aircraft/.
#pragma once

#include <string>

bool WriteAircraft(const std::string& folder);
