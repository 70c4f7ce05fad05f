// Writers of the scenery's files, which the system only reads: the ".scn"
// scenery file, the ground grid and band images (".iab"), the height map
// (".bmp") and the star catalogue "stars.dat".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "world/scenery_file.h"

struct SceneryObject {
    ScnObjectRecord record{};
    std::vector<ScnObjectPart> parts;
};

struct SceneryData {
    ScnHeader header{};
    std::vector<SceneryObject> objects;
    std::vector<ScnPoint> points;
    std::vector<ScnNavaid> navaids;
    std::vector<ScnAirport> airports;
};

// The file bytes; the header's counts are taken from the arrays.
std::vector<uint8_t> BuildSceneryFile(const SceneryData& scenery);
// Columns and rows (16-bit) then the cells, row after row.
std::vector<uint8_t> BuildGroundGrid(int columns, int rows, const std::vector<uint8_t>& cells);
// Two 16-bit sizes then their product of palette indices.
std::vector<uint8_t> BuildBandImage(int columns, int rows, const std::vector<uint8_t>& texels);
// An 8-bit bitmap with a grey colour table right after the 40-byte header
// (the reader ignores the pixel offset) and rows of exactly width bytes:
// the width must be a multiple of 4. Row 0 is the first stored row.
std::vector<uint8_t> BuildHeightMapBmp(int width, int height, const std::vector<uint8_t>& pixels);
// A 16-bit count then three 32-bit integers per star.
std::vector<uint8_t> BuildStarCatalogue(const std::vector<std::array<int32_t, 3>>& stars);
