// The models of the program folder, each built by its own function, and the
// textures they are painted with. Colour codes: base colour b at level L is
// 19 L + b (Part of the palette: 1 white, 2 red, 3 green, 4 blue, 5 yellow,
// 6 dark grey, 9 grey, 11 light green, 12 dark blue, 14 brick, 16 dark
// green, 17 tan); a texel 247 is transparent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/mesh_builder.h"

inline int Shade(int base, int level)
{
    return 19 * level + base;
}

// The models the program cannot start without.
bool BuildShadow(std::vector<uint8_t>& out);
bool BuildSmokePuff(std::vector<uint8_t>& out);
bool BuildField(std::vector<uint8_t>& out);
bool BuildBird(std::vector<uint8_t>& out);
bool BuildGlider(std::vector<uint8_t>& out);

// Scene models that show every kind of face.
bool BuildHangar(std::vector<uint8_t>& out);
bool BuildWaterTower(std::vector<uint8_t>& out);
bool BuildHouse(std::vector<uint8_t>& out);
bool BuildTree(std::vector<uint8_t>& out);

// Textures.
Texture PuffTexture();
Texture DoorTexture();
Texture SidingTexture();
Texture TankTexture();
// The ".iab" image of the runway digits 0..9.
std::vector<uint8_t> NumbersImage();
