// The scenery models: models/*.ob3 for the ground tiles, runways, clouds,
// the overcast deck, the far ground, the landmarks, the airport buildings and
// the traffic aircraft.
#pragma once

#include <string>

bool WriteSceneryModels(const std::string& folder);

// A runway's own model, named by its length and width in feet: the world
// scales a runway by its size class, a power of two, so one model fits a
// runway only within a factor of two. Written as models/<name>.ob3.
std::string RunwayModelName(int lengthFeet, int widthFeet);
bool WriteRunwayModel(const std::string& folder, int lengthFeet, int widthFeet);
