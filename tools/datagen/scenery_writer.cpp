/*
 * Lays out the scenery files as byte vectors in memory and leaves writing them to disk to the
 * callers. Integers written here go through Put16 and Put32, low byte first, whatever the
 * machine's own order; the scenery records are encoded by the WriteScn functions into space
 * reserved for them. Sizes given by the caller are written as they are and not compared with the
 * data.
 */
#include "tools/datagen/scenery_writer.h"

namespace {
// Only the low 16 bits are kept: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, int v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)((unsigned)v >> 8));
}
void Put32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> BuildSceneryFile(const SceneryData& s)
{
    ScnHeader h = s.header;
    h.objectCount = (INT)s.objects.size();
    h.pointCount = (INT)s.points.size();
    h.navaidCount = (INT)s.navaids.size();
    h.airportCount = (INT)s.airports.size();
    std::vector<uint8_t> out;
    Put16(out, SCN_MAGIC);
    // The position is kept as an offset because growing the vector may move its storage; the
    // pointer is formed after each resize.
    size_t at = out.size();
    out.resize(at + SCN_HEADER_SIZE);
    WriteScnHeader(out.data() + at, h);
    for (const SceneryObject& o : s.objects) {
        ScnObjectRecord r = o.record;
        // Each object's parts follow it directly, so this count tells where the next object
        // begins.
        r.partCount = (INT)o.parts.size();
        at = out.size();
        out.resize(at + SCN_OBJECT_SIZE);
        WriteScnObject(out.data() + at, r);
        for (const ScnObjectPart& p : o.parts) {
            at = out.size();
            out.resize(at + SCN_PART_SIZE);
            WriteScnPart(out.data() + at, p);
        }
    }
    for (const ScnPoint& p : s.points) {
        Put32(out, p.a);
        Put32(out, p.b);
        Put32(out, p.c);
    }
    for (const ScnNavaid& n : s.navaids) {
        at = out.size();
        out.resize(at + SCN_NAVAID_SIZE);
        WriteScnNavaid(out.data() + at, n);
    }
    for (const ScnAirport& a : s.airports) {
        at = out.size();
        out.resize(at + SCN_AIRPORT_SIZE);
        WriteScnAirport(out.data() + at, a);
    }
    return out;
}

std::vector<uint8_t> BuildGroundGrid(int columns, int rows, const std::vector<uint8_t>& cells)
{
    std::vector<uint8_t> out;
    Put16(out, columns);
    Put16(out, rows);
    out.insert(out.end(), cells.begin(), cells.end());
    return out;
}

std::vector<uint8_t> BuildBandImage(int columns, int rows, const std::vector<uint8_t>& texels)
{
    return BuildGroundGrid(columns, rows, texels);
}

std::vector<uint8_t> BuildHeightMapBmp(int width, int height, const std::vector<uint8_t>& pixels)
{
    const int colours = 256;
    // File header, info header and four bytes per colour: 14 + 40 + 1024 = 1078.
    const int offset = 14 + 40 + colours * 4;
    const int size = offset + width * height;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, size);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    // A positive height means the first stored row is the bottom of the picture.
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, width * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
    for (int i = 0; i < colours; ++i) {
        out.push_back((uint8_t)i);
        out.push_back((uint8_t)i);
        out.push_back((uint8_t)i);
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> BuildStarCatalogue(const std::vector<std::array<int32_t, 3>>& stars)
{
    std::vector<uint8_t> out;
    // The count has 16 bits, so a catalogue holds at most 65535 stars.
    Put16(out, (int)stars.size());
    for (const auto& s : stars)
        for (int32_t v : s)
            Put32(out, v);
    return out;
}
