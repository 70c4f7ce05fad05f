// The height map: an 8-bit bitmap whose palette index i stands for the
// height (255 - i) x scale in tile model units (256 world units). Grid row 0
// is the first row of the file, at the smallest z.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/fixed.h"
#include "platform/types.h"
#include "render/mesh.h"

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

    // What the samples are taken from. Two equal keys give the same sample
    // at every point: a map freed, read anew or made anew never takes an
    // earlier key, even in the same memory.
    struct SampleSource {
        const BYTE* pixels;
        double scale;
        INT x0, z0, x1, z1, cellX, cellZ, width, height;
        bool operator==(const SampleSource&) const = default;
    };
    struct SampleKey {
        uint64_t serial;
        SampleSource source;
        bool operator==(const SampleKey&) const = default;
    };
    SampleKey CurrentSampleKey() const { return {m_nSerial, CurrentSource()}; }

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
    SampleSource CurrentSource() const;
    mutable std::vector<SampleEntry> m_SampleCache;
    // What the cached heights were sampled from.
    mutable SampleSource m_SampleSource{};
    uint64_t m_nSerial;
};

// The terrain pass's tile parts lifted onto the height map, kept from frame
// to frame: they depend on the tile (its mesh, rotation and origin) and the
// height map alone, never on the camera. A tile takes the slot of its
// indices modulo kSpan, so the tiles of the ring and of a one-tile margin
// around it never share one (a wider ring only makes tiles anew more
// often); tiles beyond the margin are dropped when the ring moves, and a
// tile is made anew when another takes its slot or its mesh's parts or the
// height map changed.
class CTerrainLifts {
public:
    struct Tile {
        bool used = false;
        INT X = 0, Z = 0;
        const CMesh* mesh = nullptr;
        uint64_t meshGeneration = 0;
        uint64_t mapGeneration = 0;
        INT rotation = 0;
        INT x = 0, y = 0, z = 0;
        int meshIndex = 0;  // where the mesh was last found in m_Meshes
        // The mesh's parts the copies were made from, and by part index the
        // lifted copies and what each part is drawn as: its lifted copy, the
        // mesh's own part when nothing of it lifts, null before it is first
        // asked for.
        const CMeshPart* source = nullptr;
        unsigned count = 0;
        std::vector<CMeshPart> parts;
        std::vector<CMeshPart*> drawn;
    };
    static constexpr int kSpan = 20;
    // The ring's widest reach from its centre tile: 8 in the map view.
    static constexpr int kMaxRange = 8;
    static_assert(2 * (kMaxRange + 1) + 1 <= kSpan, "the ring and its margin share no slot");

    // Starts a pass over the map of the ring centred on tile tx, tz
    // reaching range tiles to either side: tiles more than a tile beyond it
    // are dropped, and all are made anew when the map is not the one of the
    // last pass. The map and the tile meshes stay as they are through the
    // pass.
    void BeginPass(INT tx, INT tz, INT range, const CHeightMap& map);
    // The tile at indices X, Z drawn with the mesh turned by the rotation
    // at origin x, y, z, made anew (with nothing lifted yet) unless all of
    // them, the mesh's parts and the map are as when it was made.
    Tile& TileAt(INT X, INT Z, const CMesh& mesh, INT rotation, INT x, INT y, INT z);
    int TileCount() const;

private:
    // A copy of a tile mesh's parts as the tiles' lifted copies were made
    // from, compared with the mesh once per pass: a mesh whose parts were
    // written since takes a new generation, so its tiles are made anew.
    struct MeshCopy {
        const CMesh* mesh;
        const CMeshPart* parts;
        INT count;
        std::vector<unsigned char> bytes;
        uint64_t generation;
        uint64_t checkedPass;
    };
    static constexpr size_t kMaxMeshes = 256;
    const MeshCopy& CheckedMesh(const CMesh& mesh, int& index);
    void Release(Tile& tile);

    Tile m_Tiles[kSpan * kSpan];
    std::vector<MeshCopy> m_Meshes;
    uint64_t m_nPass = 0;
    uint64_t m_nNextGeneration = 0;
    CHeightMap::SampleKey m_MapKey{};
    uint64_t m_nMapGeneration = 0;
    INT m_nCentreX = 0, m_nCentreZ = 0, m_nRange = -1;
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
    // The tile's kept lifted parts, set only over a height map; without
    // them every part that lifts is lifted into one scratch part.
    CTerrainLifts::Tile* lifted;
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
