#include "world/terrain.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "world/ground_files.h"

namespace {
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
// Larger maps than this are not a height map of any scenery.
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;

INT U32(const uint8_t* p)
{
    return (INT)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}
INT U16(const uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// Truncates a float toward zero, saturating at the 32-bit range.
INT TruncateFloat(double v)
{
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
      m_nCellZ(0), m_nWidth(0), m_nHeight(0)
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
    m_pPixels = nullptr;
    m_nWidth = m_nHeight = 0;
    // A later map may be read into the same memory: the cached heights
    // must not pass for its own.
    m_SampleSource = {};
}

int CHeightMap::Load(const WCHAR* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes))
        return 0;
    return LoadBytes(bytes.data(), bytes.size());
}

int CHeightMap::LoadBytes(const uint8_t* data, size_t size)
{
    Free();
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
    if (colours == 0)
        colours = 256;
    if (colours < 0 || colours > 256 || width <= 0 || height <= 0 || (int64_t)width * height > kMaxPixels)
        return 0;
    const size_t table = (size_t)colours * 4;
    const size_t pixels = (size_t)width * (size_t)height;
    if (size - kFileHeader - kInfoHeader < table + pixels)
        return 0;
    m_pBlock = new BYTE[kInfoHeader + table + pixels];
    std::memcpy(m_pBlock, info, kInfoHeader + table + pixels);
    m_pPixels = m_pBlock + kInfoHeader + table;
    m_nWidth = width;
    m_nHeight = height;
    return 1;
}

void CHeightMap::SetRect(INT x0, INT z0, INT x1, INT z1)
{
    m_x0 = x0;
    m_z0 = z0;
    m_x1 = x1;
    m_z1 = z1;
    m_nCellX = m_nWidth ? (INT)(((int64_t)x1 - x0) / m_nWidth) : 0;
    m_nCellZ = m_nHeight ? (INT)(((int64_t)z1 - z0) / m_nHeight) : 0;
}

INT CHeightMap::HeightFromIndex(INT index) const
{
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
    static const MatrixQ15 kMatrices[4] = {
        {{0, 0, -32767, 0, 32767, 0, 32767, 0, 0}},
        {{0, 0, 32767, 0, 32767, 0, -32767, 0, 0}},
        {{-32767, 0, 0, 0, 32767, 0, 0, 0, -32767}},
        {{32767, 0, 0, 0, 32767, 0, 0, 0, 32767}},
    };
    return kMatrices[rotation & 3];
}
