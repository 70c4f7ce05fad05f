// The scenery models: models/*.ob3 for the ground tiles, runways, clouds,
// the overcast deck, the far ground, the landmarks, the airport buildings and
// the traffic aircraft.
#pragma once

#include <string>

bool WriteSceneryModels(const std::string& folder);
