/*
 * Reads 8-bit bitmaps as height maps, answers height queries on them, and keeps a table of terrain
 * tiles so that unchanged ones need not be worked out again. Load passes a file's bytes to
 * LoadBytes, and SetRect then lays the pixels over a world rectangle; it has to follow loading,
 * because it derives the cell sizes from the map's width and height. The samplers turn a world
 * position into a column and row and return 0 outside the map. For the tiles, BeginPass notes
 * changes of map and centre, and TileAt then checks the mesh and finds or resets the tile's slot.
 */
#include "world/terrain.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/ground_files.h"

namespace {
// The sizes of the two headers at the start of a Windows bitmap file.
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
// Larger maps than this are not a height map of any scenery.
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

// Built byte by byte, so neither alignment nor the machine's byte order matters. Values from 2^31
// up come out negative, and LoadBytes refuses those.
INT U32(const uint8_t* p)
{
    return (INT)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}
INT U16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// Every height map, and every map read or freed, takes a serial of its own.
std::atomic<uint64_t> g_NextHeightMapSerial{1};
uint64_t NewHeightMapSerial()
{
    // Relaxed order is enough: the serials only have to differ, and no other data is published
    // through them.
    return g_NextHeightMapSerial.fetch_add(1, std::memory_order_relaxed);
}

// Truncates a float toward zero, saturating at the 32-bit range.
INT TruncateFloat(double v)
{
    // Only a NaN differs from itself. It and the out-of-range values are caught first because
    // converting them to an integer is undefined.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return (INT)v;
}
}  // namespace

CHeightMap::CHeightMap()
    : m_pBlock(nullptr), m_pPixels(nullptr), m_dScale(10.0), m_x0(0), m_z0(0), m_x1(0), m_z1(0), m_nCellX(0),
      m_nCellZ(0), m_nWidth(0), m_nHeight(0), m_nSerial(NewHeightMapSerial())
{
}

CHeightMap::~CHeightMap()
{
    Free();
}

void CHeightMap::Free()
{
    delete[] m_pBlock;
    m_pBlock = nullptr;
    // m_pPixels points into m_pBlock and owns nothing, so the two are always cleared together.
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = 0;
    // A later map may be read into the same memory: the cached heights
    // must not pass for its own.
    m_SampleSource = {};
    m_nSerial = NewHeightMapSerial();
}

int CHeightMap::Load(const WCHAR* path)
{
    std::vector<uint8_t> bytes;
    // A file that cannot be read leaves the present map in place, whereas bytes that LoadBytes
    // refuses leave it empty, because LoadBytes frees the old map first.
    if (!ReadWholeDataFile(path, bytes))
        return 0;
    return LoadBytes(bytes.data(), bytes.size());
}

int CHeightMap::LoadBytes(const uint8_t* data, size_t size)
{
    Free();
    // This keeps the header reads below inside the buffer, and the later subtraction of both
    // header sizes from size cannot wrap.
    if (!data || size < kFileHeader + kInfoHeader)
        return 0;
    // The colour table follows the information header at once and the
    // pixels follow the table, each row exactly width bytes: the file's
    // pixel offset is not used.
    const uint8_t* info = data + kFileHeader;
    const INT width = U32(info + 4);
    const INT height = U32(info + 8);
    const INT planes = U16(info + 12);
    const INT bits = U16(info + 14);
    INT colours = U32(info + 32);
    if (planes * bits != 8)
        return 0;
    // In a bitmap header a colour count of 0 means the full table, 256 entries at 8 bits.
    if (colours == 0)
        colours = 256;
    // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 bits and pass.
    // Negative heights, which mark top-down bitmaps, are refused.
    if (colours < 0 || colours > 256 || width <= 0 || height <= 0 || (int64_t)width * height > kMaxPixels)
        return 0;
    const size_t table = (size_t)colours * 4;
    const size_t pixels = (size_t)width * (size_t)height;
    // Extra bytes at the end are accepted. A 256 by 256 map with 256 colours needs 1024 + 65536 =
    // 66560 bytes after the headers.
    if (size - kFileHeader - kInfoHeader < table + pixels)
        return 0;
    // One block holds the information header, colour table and pixels without the file header.
    // With 256 colours the pixels start at 40 + 1024 = 1064.
    m_pBlock = new BYTE[kInfoHeader + table + pixels];
    std::memcpy(m_pBlock, info, kInfoHeader + table + pixels);
    m_pPixels = m_pBlock + kInfoHeader + table;
    m_nWidth = width;
    m_nHeight = height;
    m_nSerial = NewHeightMapSerial();
    return 1;
}

void CHeightMap::SetRect(INT x0, INT z0, INT x1, INT z1)
{
    m_x0 = x0;
    m_z0 = z0;
    m_x1 = x1;
    m_z1 = z1;
    // Whole world units per pixel, with the remainder dropped: 256000 units over 256 pixels give
    // 1000. Without a loaded map the cells are 0, which makes SampleBilinear return 0. The 64-bit
    // difference cannot overflow for a very wide rectangle.
    m_nCellX = m_nWidth ? (INT)(((int64_t)x1 - x0) / m_nWidth) : 0;
    m_nCellZ = m_nHeight ? (INT)(((int64_t)z1 - z0) / m_nHeight) : 0;
}

INT CHeightMap::HeightFromIndex(INT index) const
{
    // The scale runs backwards: index 255 is height 0, and index 0 is the highest, 2550 at the
    // default scale of 10.
    return TruncateFloat((255 - (index & 255)) * m_dScale);
}

INT CHeightMap::PixelAt(INT column, INT row) const
{
    // Columns and rows are checked apart: a column past the end must not
    // reach into the next row.
    if (!m_pPixels || column < 0 || row < 0 || column >= m_nWidth || row >= m_nHeight)
        return -1;
    return m_pPixels[(size_t)row * (size_t)m_nWidth + (size_t)column];
}

INT CHeightMap::SampleNearest(INT x, INT z) const
{
    const float spanX = (float)m_x1 - (float)m_x0;
    const float spanZ = (float)m_z1 - (float)m_z0;
    if (!m_pPixels || spanX == 0.0f || spanZ == 0.0f)
        return 0;
    const float fx = ((float)x + (float)(m_nCellX / 2) - (float)m_x0) * (float)m_nWidth / spanX + 0.5f;
    const float fz = ((float)z + (float)(m_nCellZ / 2) - (float)m_z0) * (float)m_nHeight / spanZ + 0.5f;
    // floor sends a position just before the first column to -1, which PixelAt refuses; plain
    // truncation would turn -0.3 into column 0.
    const INT column = TruncateFloat(std::floor(fx));
    const INT row = TruncateFloat(std::floor(fz));
    const INT index = PixelAt(column, row);
    return index < 0 ? 0 : HeightFromIndex(index);
}

INT CHeightMap::SampleBilinear(INT x, INT z) const
{
    const float spanX = (float)m_x1 - (float)m_x0;
    const float spanZ = (float)m_z1 - (float)m_z0;
    if (!m_pPixels || spanX == 0.0f || spanZ == 0.0f || m_nCellX == 0 || m_nCellZ == 0)
        return 0;
    const INT column = TruncateFloat(((float)x - (float)m_x0) * (float)m_nWidth / spanX);
    const INT row = TruncateFloat(((float)z - (float)m_z0) * (float)m_nHeight / spanZ);
    // Corners beyond the map count as height 0, so the surface slopes down to 0 across the last
    // column and row.
    auto corner = [this](INT c, INT r) {
        INT index = PixelAt(c, r);
        return index < 0 ? 0 : HeightFromIndex(index);
    };
    const float h00 = (float)corner(column, row);
    const float h10 = (float)corner(column + 1, row);
    const float h01 = (float)corner(column, row + 1);
    const float h11 = (float)corner(column + 1, row + 1);
    const float cx = (float)m_x0 + (float)m_nCellX * (float)column;
    const float cz = (float)m_z0 + (float)m_nCellZ * (float)row;
    const float u = ((float)x - cx) / (float)m_nCellX;
    const float v = ((float)z - cz) / (float)m_nCellZ;
    // Blends along x on both rows, then between the rows along z. With 100 on the left, 200 on the
    // right and u = 0.25 both rows give 125, and the fixed 3 added at the end makes 128.
    const float a = h00 + (h10 - h00) * u;
    const float b = h01 + (h11 - h01) * u;
    return TruncateFloat(a + (b - a) * v + 3.0f);
}

CHeightMap::SampleSource CHeightMap::CurrentSource() const
{
    return {m_pPixels, m_dScale, m_x0, m_z0, m_x1, m_z1, m_nCellX, m_nCellZ, m_nWidth, m_nHeight};
}

void CHeightMap::PrepareSampleCache() const
{
    const SampleSource now = CurrentSource();
    // The table is allocated on first use. Later a change in any field of the source marks all
    // entries unfilled but keeps the memory, and an unchanged source costs one comparison.
    if (m_SampleCache.empty())
        m_SampleCache.resize((size_t)1 << kSampleCacheBits);
    else if (now == m_SampleSource)
        return;
    else
        for (SampleEntry& e : m_SampleCache)
            e.filled = false;
    m_SampleSource = now;
}

const MatrixQ15& TileRotationMatrix(int rotation)
{
    // Quarter turns about the vertical axis, with 32767 standing for 1 in Q15. Entry 3 is the
    // unrotated tile, 2 the half turn, and 0 and 1 are the two opposite quarter turns. The middle
    // row leaves heights alone.
    static const MatrixQ15 kMatrices[4] = {
        {{0, 0, -32767, 0, 32767, 0, 32767, 0, 0}},
        {{0, 0, 32767, 0, 32767, 0, -32767, 0, 0}},
        {{-32767, 0, 0, 0, 32767, 0, 0, 0, -32767}},
        {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}},
    };
    // The mask wraps any number into the table: 4 gives entry 0 and -1 gives entry 3.
    return kMatrices[rotation & 3];
}

namespace {
// The slot of a tile index: kSpan consecutive indices take kSpan slots.
int SpanSlot(INT v)
{
    // In C++ the remainder takes the sign of the dividend, so index -1 gives -1 and is moved to
    // slot kSpan - 1. Negative tile indices are valid and must not index before the table.
    const int r = (int)(v % CTerrainLifts::kSpan);
    return r < 0 ? r + CTerrainLifts::kSpan : r;
}
}  // namespace

void CTerrainLifts::Release(Tile& tile)
{
    tile = Tile{};
}

void CTerrainLifts::BeginPass(INT tx, INT tz, INT range, const CHeightMap& map)
{
    // A new pass number makes CheckedMesh compare each mesh with its copy once more.
    ++m_nPass;
    const CHeightMap::SampleKey key = map.CurrentSampleKey();
    // Raising the generation makes every tile stale at once without visiting them: TileAt sees the
    // old number when it next meets one. Generation 0 means that no map has been seen yet.
    if (m_nMapGeneration == 0 || !(key == m_MapKey)) {
        m_MapKey = key;
        ++m_nMapGeneration;
    }
    if (tx == m_nCentreX && tz == m_nCentreZ && range == m_nRange)
        return;
    m_nCentreX = tx;
    m_nCentreZ = tz;
    m_nRange = range;
    // Tiles are kept one step beyond the range: with a range of 10, a tile 11 away stays and one
    // 12 away is released. The distances use 64 bits so that far apart indices cannot overflow.
    const int64_t reach = (int64_t)range + 1;
    for (Tile& tile : m_Tiles)
        if (tile.used && (std::llabs((int64_t)tile.X - tx) > reach || std::llabs((int64_t)tile.Z - tz) > reach))
            Release(tile);
}

const CTerrainLifts::MeshCopy& CTerrainLifts::CheckedMesh(const CMesh& mesh, int& index)
{
    // index comes in as the tile's remembered position, only a hint. If it no longer leads to this
    // mesh the list is searched, and the caller gets the right position back. The returned
    // reference holds only until the next call, which may grow or clear the list.
    if (index < 0 || (size_t)index >= m_Meshes.size() || m_Meshes[index].mesh != &mesh) {
        index = -1;
        for (size_t i = 0; i < m_Meshes.size(); ++i)
            if (m_Meshes[i].mesh == &mesh) {
                index = (int)i;
                break;
            }
        if (index < 0) {
            if (m_Meshes.size() >= kMaxMeshes) {
                // Meshes come and go (a field model made anew): start over
                // rather than keep copies of meshes long gone.
                m_Meshes.clear();
                for (Tile& tile : m_Tiles)
                    Release(tile);
            }
            // Entered as last checked in the previous pass, so that the test below does not skip
            // the new copy.
            m_Meshes.push_back(MeshCopy{&mesh, nullptr, -1, {}, 0, m_nPass - 1});
            index = (int)m_Meshes.size() - 1;
        }
    }
    MeshCopy& copy = m_Meshes[index];
    // The bytes are compared once per pass, so parts written in mid-pass are noticed only in the
    // next one.
    if (copy.checkedPass == m_nPass)
        return copy;
    copy.checkedPass = m_nPass;
    const size_t bytes = mesh.m_pParts && mesh.m_nParts > 0 ? (size_t)mesh.m_nParts * sizeof(CMeshPart) : 0;
    if (copy.parts == mesh.m_pParts && copy.count == mesh.m_nParts && copy.bytes.size() == bytes &&
        (bytes == 0 || std::memcmp(copy.bytes.data(), mesh.m_pParts, bytes) == 0))
        return copy;
    // New, or its parts were written: the tiles made from it are stale.
    copy.parts = mesh.m_pParts;
    copy.count = mesh.m_nParts;
    copy.bytes.resize(bytes);
    if (bytes)
        std::memcpy(copy.bytes.data(), mesh.m_pParts, bytes);
    // The counter is shared by all meshes, so a mesh entered again, or another at the same
    // address, never gets a number that an old tile still carries.
    copy.generation = ++m_nNextGeneration;
    return copy;
}

CTerrainLifts::Tile& CTerrainLifts::TileAt(INT X, INT Z, const CMesh& mesh, INT rotation, INT x, INT y, INT z)
{
    // Indices kSpan apart share a slot, and the later tile replaces the earlier one.
    Tile& tile = m_Tiles[SpanSlot(X) * kSpan + SpanSlot(Z)];
    // Worked on as a local copy because CheckedMesh may release all tiles, this one included, when
    // its list is full.
    int meshIndex = tile.meshIndex;
    const MeshCopy& copy = CheckedMesh(mesh, meshIndex);
    tile.meshIndex = meshIndex;
    // The tile is reused only if everything it was made from is the same: place, mesh and its
    // bytes, map, rotation and position.
    if (tile.used && tile.X == X && tile.Z == Z && tile.mesh == &mesh && tile.meshGeneration == copy.generation &&
        tile.mapGeneration == m_nMapGeneration && tile.rotation == rotation && tile.x == x && tile.y == y &&
        tile.z == z)
        return tile;
    const size_t count = mesh.m_pParts && mesh.m_nParts > 0 ? (size_t)mesh.m_nParts : 0;
    tile.used = true;
    tile.X = X;
    tile.Z = Z;
    tile.mesh = &mesh;
    tile.meshGeneration = copy.generation;
    tile.mapGeneration = m_nMapGeneration;
    tile.rotation = rotation;
    tile.x = x;
    tile.y = y;
    tile.z = z;
    tile.source = mesh.m_pParts;
    tile.count = (unsigned)count;
    // Resizing does not clear what the slot held before, so parts may carry old contents until
    // refilled. The null pointers in drawn keep nothing of the former tile.
    tile.parts.resize(count);
    tile.drawn.assign(count, nullptr);
    return tile;
}

int CTerrainLifts::TileCount() const
{
    int n = 0;
    for (const Tile& tile : m_Tiles)
        n += tile.used;
    return n;
}
