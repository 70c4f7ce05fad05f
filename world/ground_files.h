// The scenery's ground files, read from bytes: the ground cell grid and the
// sky band images (".iab": two 16-bit signed sizes, then their product of
// bytes), and the whole-file read shared by the scenery's readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// The bytes of a data file; 0 when it does not open.
int ReadWholeDataFile(const WCHAR* path, std::vector<uint8_t>& bytes);

// A band image is painted as 64 rows of 16 bytes.
enum { BAND_IMAGE_MIN_BYTES = 1024 };

// A new[] image of 1024 bytes holding the file's texels, zero-filled after
// them; null for a file that is no band image: shorter than its two sizes,
// a size of 0 or below, fewer texels than the sizes' product, or more than
// the 1024 the band shows.
BYTE* ParseBandImage(const uint8_t* data, size_t size);

// The cells of a ground grid into a new[] array. Only sizes that are powers
// of two make a grid (the cell index is masked with them); anything else
// gives 0, no cells and the reason, as does a file that does not hold every
// cell.
int ParseGroundGrid(const uint8_t* data, size_t size, BYTE** cells, SHORT* columns, SHORT* rows,
                    std::string& reason);
