// The height map: an 8-bit bitmap whose palette index i stands for the
// height (255 - i) x scale in tile model units (256 world units). Grid row 0
// is the first row of the file, at the smallest z.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/fixed.h"
#include "platform/types.h"

class CWorld;

class CHeightMap {
public:
    CHeightMap();
    ~CHeightMap();
    CHeightMap(const CHeightMap&) = delete;
    CHeightMap& operator=(const CHeightMap&) = delete;

    void Free();
    // 1 when an 8-bit single-plane bitmap was read, else 0.
    int Load(const WCHAR* path);
    // The same from the file's bytes.
    int LoadBytes(const uint8_t* data, size_t size);
    void SetRect(INT x0, INT z0, INT x1, INT z1);
    INT GetWidth() const { return m_nWidth; }
    INT GetHeight() const { return m_nHeight; }
    INT HeightFromIndex(INT index) const;
    // World coordinates in, height-map units out; 0 outside the map.
    INT SampleNearest(INT x, INT z) const;
    INT SampleBilinear(INT x, INT z) const;
    // The palette index at a column and row, or -1 outside the map.
    INT PixelAt(INT column, INT row) const;

    // SampleNearest through a cache of the points asked for before: the
    // terrain pass asks for the same few thousand tile vertices frame after
    // frame. Call PrepareSampleCache once before a run of cached samples;
    // it empties the cache when the map or its placement changed.
    void PrepareSampleCache() const;
    INT SampleNearestCached(INT x, INT z) const
    {
        const uint32_t ux = (uint32_t)x, uz = (uint32_t)z;
        const uint32_t slot = (((ux >> 8) * 0x9E3779B1u) ^ ((uz >> 8) * 0x85EBCA77u)) >> (32 - kSampleCacheBits);
        SampleEntry& e = m_SampleCache[slot];
        if (e.filled && e.x == x && e.z == z)
            return e.height;
        e = {x, z, SampleNearest(x, z), true};
        return e.height;
    }

    BYTE* m_pBlock;   // ten header words, the colour table, the pixels
    BYTE* m_pPixels;
    double m_dScale;
    INT m_x0, m_z0, m_x1, m_z1;
    INT m_nCellX, m_nCellZ;
    INT m_nWidth, m_nHeight;

private:
    static constexpr int kSampleCacheBits = 14;
    struct SampleEntry {
        INT x, z, height;
        bool filled;
    };
    // What the cached heights were sampled from.
    struct SampleSource {
        const BYTE* pixels;
        double scale;
        INT x0, z0, x1, z1, cellX, cellZ, width, height;
        bool operator==(const SampleSource&) const = default;
    };
    SampleSource CurrentSource() const;
    mutable std::vector<SampleEntry> m_SampleCache;
    mutable SampleSource m_SampleSource{};
};

// What the terrain part filter knows of the tile being drawn.
struct CTileContext {
    INT rotation;
    INT column, row;
    CWorld* world;
    MatrixQ15 matrix;
    INT x, y, z;  // tile origin, world units
    // Set by the terrain pass once it has readied the height map's sample
    // cache for the tile's draw.
    bool samplesPrepared;
};

enum {
    TILE_SIZE = 1040384,
    TILE_HALF = 520192,
};

// The index of the tile whose square holds the world coordinate v: tile k
// is centred on k x TILE_SIZE and reaches half a tile to either side.
INT TileIndexAt(INT v);

// The rotation matrix of a cell byte's rotation bits (0..3).
const MatrixQ15& TileRotationMatrix(int rotation);
