// The 3D models of the aircraft the program flies, with their named points:
// the pilot's eye (type 0), the contact reference (type 1), the tow hook
// (type 2) and the ground contact points (type 4).
//
// Scale: the models use size exponent 1, so one file unit is 32 world units
// (a fifth of a foot). The model origin is the aircraft's reference: with a
// fixed gear it sits the authored contact height above the ground, so the
// wheels or the skid stand on it.
#pragma once

#include <cstdint>
#include <vector>

bool BuildCessna150(std::vector<uint8_t>& out);
bool BuildCessna150Shadow(std::vector<uint8_t>& out);
bool BuildSailplane(std::vector<uint8_t>& out);
bool BuildRallye(std::vector<uint8_t>& out);
bool BuildRallyeShadow(std::vector<uint8_t>& out);
