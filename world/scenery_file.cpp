/*
 * Converts scenery files between their packed little-endian bytes and the Scn structures, and
 * holds one loaded scenery. Each Read function has a Write twin that uses the same fixed offsets,
 * so a layout change must be made in both. Load reads the whole file and gives it to Parse, which
 * walks it with a Cursor: magic, header, objects each followed by its parts, points, navaids,
 * airports. The header's counts drive that walk and, for the objects, also tell Free how many
 * records to release.
 */
#include "world/scenery_file.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/ground_files.h"
#include "platform/msgbox.h"

namespace {

INT GetI32(const uint8_t* p)
{
    // Built byte by byte, so neither alignment nor the host's byte order matters: 01 02 00 00
    // gives 513. The casts to unsigned come first because a high byte of 0x80 or more shifted by
    // 24 would overflow an int.
    return (INT)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}
SHORT GetI16(const uint8_t* p)
{
    return (SHORT)(uint16_t)(p[0] | (p[1] << 8));
}
float GetF32(const uint8_t* p)
{
    uint32_t bits = (uint32_t)GetI32(p);
    float f;
    // Copies the bit pattern; a cast of the value would convert the integer instead.
    std::memcpy(&f, &bits, 4);
    return f;
}
void PutI32(uint8_t* p, INT v)
{
    uint32_t u = (uint32_t)v;
    p[0] = (uint8_t)u;
    p[1] = (uint8_t)(u >> 8);
    p[2] = (uint8_t)(u >> 16);
    p[3] = (uint8_t)(u >> 24);
}
void PutI16(uint8_t* p, SHORT v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)((uint16_t)v >> 8);
}
void PutF32(uint8_t* p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutI32(p, (INT)bits);
}
// A text field is taken within its size and always ends with a zero.
void GetText(const uint8_t* p, char* out, size_t size)
{
    std::memcpy(out, p, size);
    out[size - 1] = 0;
}
void PutText(uint8_t* p, const char* text, size_t size)
{
    // Clearing the field first pads it with zeros, and the limit of size - 1 keeps one as
    // terminator: a 16-byte field stores at most 15 characters.
    std::memset(p, 0, size);
    size_t n = strnlen(text, size - 1);
    std::memcpy(p, text, n);
}

void ReadTrafficType(const uint8_t* p, ScnTrafficType& t)
{
    GetText(p, t.model, 16);
    GetText(p + 16, t.name, 16);
    t.speed = GetF32(p + 32);
    // Three tables of four 32-bit values lie one after the other. For i = 3 the offsets are 48, 64
    // and 80, so the record ends at byte 84.
    for (int i = 0; i < 4; ++i) {
        t.hideAlways[i] = GetI32(p + 36 + 4 * i);
        t.hideHigh[i] = GetI32(p + 52 + 4 * i);
        t.hideDay[i] = GetI32(p + 68 + 4 * i);
    }
}
void WriteTrafficType(uint8_t* p, const ScnTrafficType& t)
{
    PutText(p, t.model, 16);
    PutText(p + 16, t.name, 16);
    PutF32(p + 32, t.speed);
    for (int i = 0; i < 4; ++i) {
        PutI32(p + 36 + 4 * i, t.hideAlways[i]);
        PutI32(p + 52 + 4 * i, t.hideHigh[i]);
        PutI32(p + 68 + 4 * i, t.hideDay[i]);
    }
}

void ReadRunway(const uint8_t* p, ScnRunway& r)
{
    r.heading = p[0];
    r.side = p[1];
    r.length = GetI16(p + 2);
    r.width = GetI16(p + 4);
    r.ils1 = GetF32(p + 8);
    r.ils2 = GetF32(p + 12);
    r.dx = GetI32(p + 16);
    r.dz = GetI32(p + 20);
    // The text starts at 26, not at 24 where dz ends. Bytes 6 to 7 and 24 to 25 are skipped here
    // and written as zero.
    GetText(p + 26, r.model, 34);
}
void WriteRunway(uint8_t* p, const ScnRunway& r)
{
    std::memset(p, 0, SCN_RUNWAY_SIZE);
    p[0] = r.heading;
    p[1] = r.side;
    PutI16(p + 2, r.length);
    PutI16(p + 4, r.width);
    PutF32(p + 8, r.ils1);
    PutF32(p + 12, r.ils2);
    PutI32(p + 16, r.dx);
    PutI32(p + 20, r.dz);
    PutText(p + 26, r.model, 34);
}

// Shows the path as the message under the given title, then ends the process. std::exit does not
// unwind the stack, so destructors of the callers' locals do not run.
[[noreturn]] void Fatal(const WCHAR* path, const WCHAR* title)
{
    MessageBoxW(nullptr, path, title, MB_ICONHAND);
    std::exit(-1);
}

// Bounded reading of the file image.
struct Cursor {
    const uint8_t* data;
    size_t size;
    // Never exceeds size, so size - at in Take and Fits cannot wrap. Comparing against the
    // remainder also avoids an overflow in at + n.
    size_t at;
    // Returns the next n bytes and moves past them, or null without moving. The pointer refers to
    // the caller's buffer and lives only as long as that.
    const uint8_t* Take(size_t n)
    {
        if (n > size - at)
            return nullptr;
        const uint8_t* p = data + at;
        at += n;
        return p;
    }
    // Room for count records of n bytes.
    bool Fits(INT count, size_t n) const { return count >= 0 && (uint64_t)count * n <= size - at; }
};

}  // namespace

// Offsets count from the byte after the 2-byte magic, so objectCount at 1776 lies at 1778 in the
// file. Counts are stored unchecked; Parse judges them.
void ReadScnHeader(const uint8_t* p, ScnHeader& h)
{
    std::memset(&h, 0, sizeof h);
    h.version = GetI32(p);
    GetText(p + 580, h.groundGrid, 64);
    GetText(p + 644, h.heightMap, 64);
    for (int i = 0; i < SCN_TILE_NAMES; ++i)
        GetText(p + 708 + 16 * i, h.tiles[i], 16);
    h.thermalCount = GetI32(p + 1732);
    for (int i = 0; i < 4; ++i) {
        h.thermalTypes[i] = GetI32(p + 1736 + 4 * i);
        h.thermalFactors[i] = GetF32(p + 1752 + 4 * i);
    }
    h.zuluOffset = GetI32(p + 1768);
    h.objectCount = GetI32(p + 1776);
    h.radius = GetI32(p + 1780);
    GetText(p + 1784, h.clearBand, 32);
    GetText(p + 1816, h.overcastBand, 32);
    h.startX = GetI32(p + 1852);
    h.startY = GetI32(p + 1856);
    h.startZ = GetI32(p + 1860);
    h.startHeading = GetF32(p + 1864);
    h.extra = GetF32(p + 1868);
    GetText(p + 1872, h.registration, 32);
    // All slots of the table are read, whatever trafficTypeCount says, because the table has a
    // fixed size and the count comes after it at 3248.
    for (int i = 0; i < SCN_MAX_TRAFFIC_TYPES; ++i)
        ReadTrafficType(p + 1904 + SCN_TRAFFIC_TYPE_SIZE * i, h.trafficTypes[i]);
    h.trafficTypeCount = GetI32(p + 3248);
    h.pointCount = GetI32(p + 3252);
    h.airportCount = GetI32(p + 3264);
    h.navaidCount = GetI32(p + 3268);
}

// Fills exactly SCN_HEADER_SIZE bytes. The magic that Parse expects in front is left to the
// caller, and bytes without a field, such as 4 to 579, become zero.
void WriteScnHeader(uint8_t* p, const ScnHeader& h)
{
    std::memset(p, 0, SCN_HEADER_SIZE);
    PutI32(p, h.version);
    PutText(p + 580, h.groundGrid, 64);
    PutText(p + 644, h.heightMap, 64);
    for (int i = 0; i < SCN_TILE_NAMES; ++i)
        PutText(p + 708 + 16 * i, h.tiles[i], 16);
    PutI32(p + 1732, h.thermalCount);
    for (int i = 0; i < 4; ++i) {
        PutI32(p + 1736 + 4 * i, h.thermalTypes[i]);
        PutF32(p + 1752 + 4 * i, h.thermalFactors[i]);
    }
    PutI32(p + 1768, h.zuluOffset);
    PutI32(p + 1776, h.objectCount);
    PutI32(p + 1780, h.radius);
    PutText(p + 1784, h.clearBand, 32);
    PutText(p + 1816, h.overcastBand, 32);
    PutI32(p + 1852, h.startX);
    PutI32(p + 1856, h.startY);
    PutI32(p + 1860, h.startZ);
    PutF32(p + 1864, h.startHeading);
    PutF32(p + 1868, h.extra);
    PutText(p + 1872, h.registration, 32);
    for (int i = 0; i < SCN_MAX_TRAFFIC_TYPES; ++i)
        WriteTrafficType(p + 1904 + SCN_TRAFFIC_TYPE_SIZE * i, h.trafficTypes[i]);
    PutI32(p + 3248, h.trafficTypeCount);
    PutI32(p + 3252, h.pointCount);
    PutI32(p + 3264, h.airportCount);
    PutI32(p + 3268, h.navaidCount);
}

void ReadScnObject(const uint8_t* p, ScnObjectRecord& r)
{
    // The file order is x, z, y, as in CObject3D's constructor.
    r.x = GetI32(p);
    r.z = GetI32(p + 4);
    r.y = GetI32(p + 8);
    r.size = GetI16(p + 12);
    r.kind = GetI16(p + 14);
    GetText(p + 16, r.model, 12);
    r.heading = GetF32(p + 28);
    r.rotation2 = GetF32(p + 32);
    r.rotation3 = GetF32(p + 36);
    r.partCount = GetI32(p + 48);
    r.repeatU = GetI32(p + 52);
    r.repeatV = GetI32(p + 56);
    // partCount is already set but no array exists yet. The null lets Free delete this record at
    // any moment.
    r.parts = nullptr;
}

// Writes the fixed record only. Its partCount part records must follow directly, since Parse reads
// them before the next object.
void WriteScnObject(uint8_t* p, const ScnObjectRecord& r)
{
    std::memset(p, 0, SCN_OBJECT_SIZE);
    PutI32(p, r.x);
    PutI32(p + 4, r.z);
    PutI32(p + 8, r.y);
    PutI16(p + 12, r.size);
    PutI16(p + 14, r.kind);
    PutText(p + 16, r.model, 12);
    PutF32(p + 28, r.heading);
    PutF32(p + 32, r.rotation2);
    PutF32(p + 36, r.rotation3);
    PutI32(p + 48, r.partCount);
    PutI32(p + 52, r.repeatU);
    PutI32(p + 56, r.repeatV);
}

// All 16 vertex slots are stored, used or not, at 12 bytes each: coordinate 2 of vertex 5 is at 12
// * 5 + 4 * 2 = 68, and the counts begin at 192.
void ReadScnPart(const uint8_t* p, ScnObjectPart& r)
{
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            r.vertices[i][c] = GetI32(p + 12 * i + 4 * c);
    r.vertexCount = p[192];
    r.colour = p[193];
    r.planeFlag = GetI32(p + 196);
    for (int i = 0; i < 9; ++i)
        r.plane[i] = GetI32(p + 200 + 4 * i);
}

void WriteScnPart(uint8_t* p, const ScnObjectPart& r)
{
    std::memset(p, 0, SCN_PART_SIZE);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            PutI32(p + 12 * i + 4 * c, r.vertices[i][c]);
    p[192] = r.vertexCount;
    p[193] = r.colour;
    PutI32(p + 196, r.planeFlag);
    for (int i = 0; i < 9; ++i)
        PutI32(p + 200 + 4 * i, r.plane[i]);
}

void ReadScnNavaid(const uint8_t* p, ScnNavaid& r)
{
    GetText(p, r.ident, 8);
    GetText(p + 8, r.name, 16);
    r.kind = GetI32(p + 24);
    r.frequency = GetF32(p + 28);
    r.glideOffset = GetI32(p + 32);
    r.backCourse = GetI32(p + 36);
    r.range = GetF32(p + 40);
    r.x = GetI32(p + 44);
    r.z = GetI32(p + 48);
    r.glideAngle = GetF32(p + 52);
    r.course = GetF32(p + 56);
    // Bytes 60 to 63 are not read, and WriteScnNavaid leaves them zero.
    r.unused = 0;
    r.height = GetI32(p + 64);
}

void WriteScnNavaid(uint8_t* p, const ScnNavaid& r)
{
    std::memset(p, 0, SCN_NAVAID_SIZE);
    PutText(p, r.ident, 8);
    PutText(p + 8, r.name, 16);
    PutI32(p + 24, r.kind);
    PutF32(p + 28, r.frequency);
    PutI32(p + 32, r.glideOffset);
    PutI32(p + 36, r.backCourse);
    PutF32(p + 40, r.range);
    PutI32(p + 44, r.x);
    PutI32(p + 48, r.z);
    PutF32(p + 52, r.glideAngle);
    PutF32(p + 56, r.course);
    PutI32(p + 64, r.height);
}

// The runway table is stored in full whatever runwayCount says, so the fields from 452 on keep
// fixed offsets. Parse checks the count afterwards.
void ReadScnAirport(const uint8_t* p, ScnAirport& r)
{
    GetText(p, r.ident, 16);
    r.x = GetI32(p + 16);
    r.z = GetI32(p + 20);
    GetText(p + 24, r.name, 64);
    r.runwayCount = GetI32(p + 88);
    for (int i = 0; i < SCN_MAX_RUNWAYS; ++i)
        ReadRunway(p + 92 + SCN_RUNWAY_SIZE * i, r.runways[i]);
    GetText(p + 452, r.building, 32);
    r.buildingHeading = GetF32(p + 484);
    r.multicom = GetF32(p + 488);
    r.approx = GetF32(p + 492);
    r.depart = GetF32(p + 496);
    r.tower = GetF32(p + 500);
    r.ground = GetF32(p + 504);
    r.clearance = GetF32(p + 508);
    r.atis = GetF32(p + 512);
}

void WriteScnAirport(uint8_t* p, const ScnAirport& r)
{
    std::memset(p, 0, SCN_AIRPORT_SIZE);
    PutText(p, r.ident, 16);
    PutI32(p + 16, r.x);
    PutI32(p + 20, r.z);
    PutText(p + 24, r.name, 64);
    PutI32(p + 88, r.runwayCount);
    for (int i = 0; i < SCN_MAX_RUNWAYS; ++i)
        WriteRunway(p + 92 + SCN_RUNWAY_SIZE * i, r.runways[i]);
    PutText(p + 452, r.building, 32);
    PutF32(p + 484, r.buildingHeading);
    PutF32(p + 488, r.multicom);
    PutF32(p + 492, r.approx);
    PutF32(p + 496, r.depart);
    PutF32(p + 500, r.tower);
    PutF32(p + 504, r.ground);
    PutF32(p + 508, r.clearance);
    PutF32(p + 512, r.atis);
}

CSceneryFile::CSceneryFile()
    : m_pObjects(nullptr), m_pPoints(nullptr), m_pNavaids(nullptr), m_pAirports(nullptr)
{
    // Zero counts match the null arrays.
    std::memset(&m_Header, 0, sizeof m_Header);
}

CSceneryFile::~CSceneryFile()
{
    Free();
}

// Returns the object to its empty state and may be called repeatedly. It relies on objectCount
// being the number of records read whenever m_pObjects is set.
void CSceneryFile::Free()
{
    // The pointer decides, not the count: a header-only parse leaves a positive objectCount with
    // no array behind it.
    if (m_pObjects) {
        for (INT i = 0; i < m_Header.objectCount; ++i)
            delete[] m_pObjects[i].parts;
        delete[] m_pObjects;
    }
    delete[] m_pPoints;
    delete[] m_pNavaids;
    delete[] m_pAirports;
    m_pObjects = nullptr;
    m_pPoints = nullptr;
    m_pNavaids = nullptr;
    m_pAirports = nullptr;
    // Must come after the loop above, which still needs objectCount.
    std::memset(&m_Header, 0, sizeof m_Header);
}

// Returns 0 on success, 1 when the magic is missing and 2 when the header, version, a count or the
// size is wrong. Earlier contents are dropped first, and a failure leaves the object empty.
int CSceneryFile::Parse(const uint8_t* data, size_t size, int headerOnly)
{
    Free();
    Cursor in{data, size, 0};
    const uint8_t* magic = in.Take(2);
    // GetI16 is signed, so the constant gets the same cast; otherwise a magic with its top bit set
    // would never match.
    if (!magic || GetI16(magic) != (SHORT)SCN_MAGIC)
        return 1;
    const uint8_t* header = in.Take(SCN_HEADER_SIZE);
    if (!header)
        return 2;
    ReadScnHeader(header, m_Header);
    ScnHeader& h = m_Header;
    if (h.version != SCN_VERSION) {
        Free();
        return 2;
    }
    // A world holds at least one airport: its nearest airport is always
    // one of them.
    if (h.thermalCount < 0 || h.thermalCount > SCN_MAX_THERMAL_TYPES || h.trafficTypeCount < 0 ||
        h.trafficTypeCount > SCN_MAX_TRAFFIC_TYPES || h.airportCount < 1) {
        Free();
        return 2;
    }
    // Only the header is filled now. The arrays stay null although their counts may be positive,
    // and the object, point and navaid counts have not been checked.
    if (headerOnly)
        return 0;

    // Every count is checked against what the file still holds before its
    // array is allocated.
    if (!in.Fits(h.objectCount, SCN_OBJECT_SIZE)) {
        Free();
        return 2;
    }
    INT objects = h.objectCount;
    // At least one element is allocated, so the pointer is non-null after a full parse. The ()
    // zeroes the records, parts included.
    m_pObjects = new ScnObjectRecord[objects > 0 ? objects : 1]();
    h.objectCount = 0;  // records read so far, so that Free frees what exists
    for (INT i = 0; i < objects; ++i) {
        ScnObjectRecord& r = m_pObjects[i];
        // Take cannot fail here: the check before the loop covers the first record. Parts then use
        // up bytes counted for later objects, so the check at the end of each round secures the
        // next record.
        ReadScnObject(in.Take(SCN_OBJECT_SIZE), r);
        // Counted before its parts are read, so that a failure from here on lets Free release this
        // record too.
        h.objectCount = i + 1;
        // 255 is also the most that an object's BYTE m_nParts can hold.
        if (r.partCount < 0 || r.partCount > 255 || !in.Fits(r.partCount, SCN_PART_SIZE)) {
            Free();
            return 2;
        }
        if (r.partCount > 0) {
            r.parts = new ScnObjectPart[r.partCount]();
            for (INT k = 0; k < r.partCount; ++k) {
                ReadScnPart(in.Take(SCN_PART_SIZE), r.parts[k]);
                // The record has only 16 vertex slots, so a count of 20 is cut to 16 and the file
                // is still accepted.
                if (r.parts[k].vertexCount > 16)
                    r.parts[k].vertexCount = 16;
            }
        }
        // Objects with no room left for the rest cannot be a valid file.
        if (i + 1 < objects && !in.Fits(objects - i - 1, SCN_OBJECT_SIZE)) {
            Free();
            return 2;
        }
    }
    // Fits also refuses a negative count, which would otherwise reach new[].
    if (!in.Fits(h.pointCount, SCN_POINT_SIZE)) {
        Free();
        return 2;
    }
    m_pPoints = new ScnPoint[h.pointCount > 0 ? h.pointCount : 1]();
    for (INT i = 0; i < h.pointCount; ++i) {
        const uint8_t* p = in.Take(SCN_POINT_SIZE);
        m_pPoints[i] = {GetI32(p), GetI32(p + 4), GetI32(p + 8)};
    }
    if (!in.Fits(h.navaidCount, SCN_NAVAID_SIZE)) {
        Free();
        return 2;
    }
    m_pNavaids = new ScnNavaid[h.navaidCount > 0 ? h.navaidCount : 1]();
    for (INT i = 0; i < h.navaidCount; ++i)
        ReadScnNavaid(in.Take(SCN_NAVAID_SIZE), m_pNavaids[i]);
    if (!in.Fits(h.airportCount, SCN_AIRPORT_SIZE)) {
        Free();
        return 2;
    }
    m_pAirports = new ScnAirport[h.airportCount > 0 ? h.airportCount : 1]();
    for (INT i = 0; i < h.airportCount; ++i) {
        ReadScnAirport(in.Take(SCN_AIRPORT_SIZE), m_pAirports[i]);
        // Users of the count can index runways with it after this. The check can wait until the
        // record is read, because the record's size does not depend on it.
        if (m_pAirports[i].runwayCount < 0 || m_pAirports[i].runwayCount > SCN_MAX_RUNWAYS) {
            Free();
            return 2;
        }
    }
    // Bytes after the last airport are ignored.
    return 0;
}

// Returns 1 or not at all: each failure ends the program through Fatal.
int CSceneryFile::Load(const WCHAR* path, int headerOnly)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeDataFile(path, bytes))
        Fatal(path, u"File not found");
    // An empty file has size 0, so the first Take fails and the result is 1 before any byte is
    // touched.
    int result = Parse(bytes.data(), bytes.size(), headerOnly);
    // A file without the magic is reported under the same title as one that does not open.
    if (result == 1)
        Fatal(path, u"File not found");
    if (result == 2)
        Fatal(path, u"Version invalid");
    return 1;
}
