// The ".ob3" writer: version 266, 16 texture slots, a header block of 2472
// bytes. The file is built in memory first, so a value that does not fit its
// 16-bit field refuses the whole file and nothing is written.
//
// Coordinates are written in file units: a loaded mesh is taken back down by
// the shift it was scaled up by, not by the current model shift (which is 0
// while drawing).
#include <cstring>
#include <vector>

#include "core/stream.h"
#include "render/mesh.h"

namespace {

// Serialises a mesh into one byte buffer and hands it to the stream in a single write.
// CMesh::Write sets the order: header block, group centres, parts, slot pixels, joints, then slot
// variants, the same order in which ParseMesh reads them. Optional blocks carry no tag of their
// own; a non-zero word written earlier announces each one, so word and block must be decided by
// the same pointer. A value that cannot be stored clears a flag in Ob3Output, which is tested once
// at the end.
const int kVersion = 266;
// The reader needs 404 + 48 * 16 = 1172 bytes for the fields and skips the rest, here 1300 bytes.
const int kHeaderSize = 2472;

class Ob3Output {
public:
    bool Ok() const { return m_bOk; }

    void I16(INT v)
    {
        // Two bytes are appended even when the value does not fit; the cleared flag discards the
        // buffer later. -2 is stored as FE FF.
        if (v < -32768 || v > 32767)
            m_bOk = false;
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    // Keeps the low eight bits without a range test, which is why I16 tests the value before
    // splitting it.
    void U8(INT v) { m_Bytes.push_back((BYTE)v); }
    void U32(DWORD v)
    {
        // Lowest byte first: 0x10000 becomes 00 00 01 00.
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back((BYTE)(v >> (8 * i)));
    }
    void I32(INT v) { U32((DWORD)v); }
    void Bytes(const void* p, size_t n)
    {
        const BYTE* b = (const BYTE*)p;
        m_Bytes.insert(m_Bytes.end(), b, b + n);
    }
    void Zeros(size_t n) { m_Bytes.resize(m_Bytes.size() + n, 0); }
    // A pixel block of w x h bytes; a block that exists must have a size.
    void Pixels(const BYTE* pixels, INT w, INT h)
    {
        // The same limits as the reader's, so a block it would refuse is not written.
        if (w < 1 || w > 1024 || h < 1 || h > 1024) {
            m_bOk = false;
            return;
        }
        Bytes(pixels, (size_t)w * (size_t)h);
    }
    size_t Size() const { return m_Bytes.size(); }
    const std::vector<BYTE>& Data() const { return m_Bytes; }

private:
    std::vector<BYTE> m_Bytes;
    bool m_bOk = true;
};

void WriteVertex(Ob3Output& out, const CMeshVertex& v, int shift)
{
    // The shift undoes the scaling: with a shift of 4, 1600 goes out as 100. The 16-bit test
    // applies to the shifted value. Callers pass 0 for vectors to be written as held.
    out.I16(v.x >> shift);
    out.I16(v.y >> shift);
    out.I16(v.z >> shift);
}

void WriteVariants(Ob3Output& out, const CMeshTextureVariant* variants)
{
    // All four size records come before the first pixel, because the reader collects every word
    // before it takes any block.
    for (int i = 0; i < MESH_VARIANTS; ++i) {
        out.I32(variants[i].width);
        out.I32(variants[i].height);
        out.U32(variants[i].pixels ? 1 : 0);
    }
    for (int i = 0; i < MESH_VARIANTS; ++i)
        if (variants[i].pixels)
            out.Pixels(variants[i].pixels, variants[i].width, variants[i].height);
}

void WritePart(Ob3Output& out, const CMeshPart& part, int shift)
{
    out.I16(part.m_nType);
    // Every vertex place is written whatever the vertex count, since the record has a fixed size
    // of 168 bytes before its optional blocks.
    for (int i = 0; i < MESH_MAX_VERTICES; ++i)
        WriteVertex(out, part.m_Vertices[i], shift);
    out.U8(part.m_nVertexCount);
    out.U8(part.m_nJointId);
    WriteVertex(out, part.m_RefPoint, 0);
    WriteVertex(out, part.m_Normal, 0);
    out.I16(part.m_nColour);
    out.U8(part.m_nGroup);
    out.U8(part.m_nSlot);
    out.Zeros(2);
    // Three states: own pixels follow (high half), no texture (low half),
    // the shared slot texture (0).
    out.U32(part.m_pPixels ? 0x10000u : (part.m_bNoTexture ? 1u : 0u));
    for (int i = 0; i < 3; ++i) {
        out.I32(part.m_Plane[i].x >> shift);
        out.I32(part.m_Plane[i].y >> shift);
        out.I32(part.m_Plane[i].z >> shift);
    }
    out.I16(part.m_nWidth);
    out.I16(part.m_nHeight);
    out.U8(part.m_nMode);
    out.U8(part.m_nFlags);
    out.U32(part.m_pVertexNormals ? 1 : 0);
    if (part.m_pPixels) {
        // A sphere's image has half as many rows as columns, whatever m_nHeight says: 64 columns
        // mean 32 rows. The reader derives the same number, so both must change together.
        INT rows = part.m_nType == MESH_PART_SPHERE ? part.m_nWidth >> 1 : part.m_nHeight;
        out.Pixels(part.m_pPixels, part.m_nWidth, rows);
    }
    if (part.m_pVertexNormals)
        for (int i = 0; i < part.m_nVertexCount; ++i)
            WriteVertex(out, part.m_pVertexNormals[i], 0);
    out.I16(part.m_nScaleU);
    out.I16(part.m_nScaleV);
    WriteVariants(out, part.m_Variants);
}

}  // namespace

bool CMesh::Write(CFileStream* stream) const
{
    // Tested before anything is built, because the group and joint counts bound the loops over
    // fixed arrays below.
    if (!stream || m_nParts < 0 || m_nGroups < 0 || m_nGroups > MESH_MAX_GROUPS ||
        m_nJoints < 0 || m_nJoints > MESH_MAX_JOINTS || m_nPoints < 0 ||
        m_nPoints > MESH_MAX_POINTS)
        return false;
    const int shift = m_nScaledShift;
    Ob3Output out;
    out.I16(m_nParts);
    out.I16(m_nHeaderWord);
    out.I16(m_nGroups);
    out.I16(kVersion);
    out.I16(kHeaderSize);

    out.I16(m_nRadius);
    out.I16(m_nPoints);
    for (int i = 0; i < 3; ++i)
        out.I16(m_HeaderValues[i]);
    // All places are written, not just the first m_nPoints, to keep the later header fields at
    // fixed offsets.
    for (int i = 0; i < MESH_MAX_POINTS; ++i) {
        out.I16(m_Points[i].type);
        out.I16(m_Points[i].x);
        out.I16(m_Points[i].y);
        out.I16(m_Points[i].z);
    }
    out.I16(m_nHeaderValue5);
    for (int i = 0; i < MESH_HEADER_RECORDS; ++i)
        for (int j = 0; j < 6; ++j)
            out.I16(m_HeaderRecords[i][j]);
    for (int i = 0; i < MESH_TEXTURE_SLOTS; ++i) {
        const CMeshTextureSlot& slot = m_Slots[i];
        out.I16(slot.id);
        out.I16(slot.value2);
        out.I16(slot.width);
        out.I16(slot.height);
        out.U32(slot.pixels ? 1 : 0);
        out.Bytes(slot.reserved, sizeof(slot.reserved));
    }
    // Pads the block to its declared size; the extra 10 are the five words ahead of it. This must
    // run before the group centres are added, while Size() still counts header bytes only.
    out.Zeros(10 + kHeaderSize - out.Size());

    for (int i = 0; i < m_nGroups; ++i)
        WriteVertex(out, m_GroupCentres[i], 0);
    for (int i = 0; i < m_nParts; ++i)
        WritePart(out, m_pParts[i], shift);
    // Slot pixels follow the last part, in slot order, for just those slots whose header word was
    // 1.
    for (int i = 0; i < MESH_TEXTURE_SLOTS; ++i)
        if (m_Slots[i].pixels)
            out.Pixels(m_Slots[i].pixels, m_Slots[i].width, m_Slots[i].height);
    out.I16(m_nJoints);
    for (int i = 0; i < m_nJoints; ++i) {
        const CMeshJoint& joint = m_Joints[i];
        out.I32(joint.id);
        for (int k = 0; k < 9; ++k)
            out.I32(joint.rest[k]);
        for (int k = 0; k < 9; ++k)
            out.I32(joint.current[k]);
        out.I32(joint.value);
        // Of the joint's values only the pivot is shifted back down; both nine-value sets go out
        // as held.
        out.I32(joint.pivot.x >> shift);
        out.I32(joint.pivot.y >> shift);
        out.I32(joint.pivot.z >> shift);
        out.Bytes(joint.extra, sizeof(joint.extra));
    }
    out.I16(m_nFileValue);
    // The reader looks for these variants only in version 266, so they depend on kVersion.
    for (int i = 0; i < MESH_TEXTURE_SLOTS; ++i)
        WriteVariants(out, m_Slots[i].variants);

    // The one test that covers every helper above; the stream has received nothing yet.
    if (!out.Ok())
        return false;
    const std::vector<BYTE>& bytes = out.Data();
    return stream->Write(bytes.data(), (DWORD)bytes.size()) != 0;
}
