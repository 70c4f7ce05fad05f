// The ".ob3" reader: versions 258 to 266, every record read field by field,
// little-endian. The whole file is taken into memory first and parsed from
// there, so every read is checked against what the file holds.
//
// The reader refuses what the mesh cannot hold or what cannot be a model:
// counts below 0 or beyond the fixed capacities, versions outside 258..266,
// a header block too small for its fields, colour codes outside the 0..511
// that name palette indices, pixel blocks of sizes outside 1..1024 and short
// reads. A refused file leaves the mesh empty.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/byte_input.h"
#include "core/datafile.h"
#include "core/memory.h"
#include "core/stream.h"
#include "render/mesh.h"

namespace {

const int kFirstVersion = 258;
const int kLastVersion = 266;
const int kMaxTextureSide = 1024;
// Colour codes 0..255 are shaded or fixed colours, 256..511 direct palette
// indices; the drawer folds any other code into these and would draw it as
// some unrelated colour.
const int kMaxColourCode = 511;

// Bytes of a part record before its optional blocks.
const size_t kPartRecordSize = 168;
const size_t kJointRecordSize = 120;

// The model file's reader: the fields, and pixel blocks of a bounded size.
class Ob3Input : public CByteInput {
public:
    using CByteInput::CByteInput;

    // A pixel block of w x h bytes, or null (and the read failed) when a
    // side lies outside 1..1024 or the file ends first.
    BYTE* Pixels(INT w, INT h)
    {
        if (w < 1 || w > kMaxTextureSide || h < 1 || h > kMaxTextureSide) {
            Fail();
            return nullptr;
        }
        size_t n = (size_t)w * (size_t)h;
        const BYTE* p = Take(n);
        if (!p)
            return nullptr;
        BYTE* block = (BYTE*)malloc(n);
        if (!block) {
            Fail();
            return nullptr;
        }
        memcpy(block, p, n);
        return block;
    }
};

void ReadVertex(Ob3Input& in, CMeshVertex& v)
{
    v.x = in.I16();
    v.y = in.I16();
    v.z = in.I16();
}

// Four variants {width, height, pixel word}, then the pixels of those whose
// word is non-zero, in order.
void ReadVariants(Ob3Input& in, CMeshTextureVariant* variants)
{
    DWORD words[MESH_VARIANTS];
    for (int i = 0; i < MESH_VARIANTS; ++i) {
        variants[i].width = in.I32();
        variants[i].height = in.I32();
        variants[i].pixels = nullptr;
        words[i] = in.U32();
    }
    for (int i = 0; i < MESH_VARIANTS && in.Ok(); ++i)
        if (words[i] != 0)
            variants[i].pixels = in.Pixels(variants[i].width, variants[i].height);
}

// Orders the vertices so that the face turns toward its stored normal: the
// first vertex that makes a non-zero triple product with the first edge
// decides.
void FixWinding(CMeshPart& part)
{
    int n = part.m_nVertexCount;
    if (n < 3)
        return;
    const CMeshVertex& p0 = part.m_Vertices[0];
    const CMeshVertex& p1 = part.m_Vertices[1];
    double ax = (double)p1.x - p0.x, ay = (double)p1.y - p0.y, az = (double)p1.z - p0.z;
    for (int k = 2; k < n; ++k) {
        const CMeshVertex& pk = part.m_Vertices[k];
        double bx = (double)pk.x - p0.x, by = (double)pk.y - p0.y, bz = (double)pk.z - p0.z;
        double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
        double s = cx * part.m_Normal.x + cy * part.m_Normal.y + cz * part.m_Normal.z;
        if (std::fabs(s) > 0.1) {
            if (s < 0) {
                for (int i = 0; i < n / 2; ++i) {
                    CMeshVertex t = part.m_Vertices[i];
                    part.m_Vertices[i] = part.m_Vertices[n - 1 - i];
                    part.m_Vertices[n - 1 - i] = t;
                    if (part.m_pVertexNormals) {
                        CMeshVertex u = part.m_pVertexNormals[i];
                        part.m_pVertexNormals[i] = part.m_pVertexNormals[n - 1 - i];
                        part.m_pVertexNormals[n - 1 - i] = u;
                    }
                }
            }
            return;
        }
    }
}

INT Clamp255(INT v)
{
    return v < -255 ? -255 : (v > 255 ? 255 : v);
}

// One part record with its blocks. The part is zeroed first, so a failure
// leaves only blocks that the mesh's Free releases.
void ReadPart(Ob3Input& in, CMeshPart& part, int version)
{
    memset(&part, 0, sizeof(part));
    part.m_nType = in.I16();
    for (int i = 0; i < MESH_MAX_VERTICES; ++i)
        ReadVertex(in, part.m_Vertices[i]);
    part.m_nVertexCount = (BYTE)in.U8();
    part.m_nJointId = (BYTE)in.U8();
    if (version < 260)
        part.m_nJointId = 0;
    ReadVertex(in, part.m_RefPoint);
    ReadVertex(in, part.m_Normal);
    part.m_nColour = in.I16();
    part.m_nGroup = (BYTE)in.U8();
    part.m_nSlot = (BYTE)in.U8();
    in.Skip(2);
    DWORD textureWord = in.U32();
    for (int i = 0; i < 3; ++i) {
        part.m_Plane[i].x = in.I32();
        part.m_Plane[i].y = in.I32();
        part.m_Plane[i].z = in.I32();
    }
    part.m_nWidth = in.I16();
    part.m_nHeight = in.I16();
    part.m_nMode = (BYTE)in.U8();
    part.m_nFlags = (BYTE)in.U8();
    DWORD normalWord = in.U32();
    if (!in.Ok())
        return;
    if (part.m_nVertexCount > MESH_MAX_VERTICES || part.m_nColour < 0 || part.m_nColour > kMaxColourCode) {
        in.Fail();
        return;
    }

    if (textureWord >> 16) {
        INT rows = part.m_nType == MESH_PART_SPHERE ? part.m_nWidth >> 1 : part.m_nHeight;
        part.m_pPixels = in.Pixels(part.m_nWidth, rows);
    } else if (textureWord != 0) {
        part.m_bNoTexture = 1;
    }
    if (normalWord != 0 && in.Ok()) {
        int n = part.m_nVertexCount;
        part.m_pVertexNormals = (CMeshVertex*)malloc(sizeof(CMeshVertex) * (n > 0 ? n : 1));
        if (!part.m_pVertexNormals) {
            in.Fail();
            return;
        }
        for (int i = 0; i < n; ++i) {
            ReadVertex(in, part.m_pVertexNormals[i]);
            part.m_pVertexNormals[i].x = Clamp255(part.m_pVertexNormals[i].x);
            part.m_pVertexNormals[i].y = Clamp255(part.m_pVertexNormals[i].y);
            part.m_pVertexNormals[i].z = Clamp255(part.m_pVertexNormals[i].z);
        }
    }
    if (version >= 263) {
        part.m_nScaleU = in.I16();
        part.m_nScaleV = in.I16();
    } else {
        part.m_nScaleU = 1;
        part.m_nScaleV = 1;
    }
    if (version >= 264 && in.Ok())
        ReadVariants(in, part.m_Variants);
}

bool ParseMesh(CMesh& mesh, Ob3Input& in)
{
    mesh.m_nParts = 0;
    INT parts = in.I16();
    mesh.m_nHeaderWord = in.I16();
    INT groups = in.I16();
    INT version = in.I16();
    INT headerSize = in.I16();
    if (!in.Ok() || parts < 0 || groups < 0 || groups > MESH_MAX_GROUPS ||
        version < kFirstVersion || version > kLastVersion)
        return false;
    if (version < 259)
        DebugTrace(0, 0, __FILE__, __LINE__);

    // The header block runs from offset 10 to 10 + H and must hold every
    // field up to the end of the slot table.
    int slots = version < 262 ? 8 : 16;
    INT headerFields = 404 + 48 * slots;
    if (headerSize < headerFields)
        return false;
    mesh.m_nHeaderSize = headerSize;
    mesh.m_nGroups = groups;
    mesh.m_nRadius = in.I16();
    INT points = in.I16();
    if (points < 0 || points > MESH_MAX_POINTS)
        return false;
    mesh.m_nPoints = points;
    for (int i = 0; i < 3; ++i)
        mesh.m_HeaderValues[i] = in.I16();
    for (int i = 0; i < MESH_MAX_POINTS; ++i) {
        mesh.m_Points[i].type = in.I16();
        mesh.m_Points[i].x = in.I16();
        mesh.m_Points[i].y = in.I16();
        mesh.m_Points[i].z = in.I16();
    }
    mesh.m_nHeaderValue5 = in.I16();
    for (int i = 0; i < MESH_HEADER_RECORDS; ++i)
        for (int j = 0; j < 6; ++j)
            mesh.m_HeaderRecords[i][j] = in.I16();
    DWORD pixelWords[MESH_TEXTURE_SLOTS] = {};
    for (int i = 0; i < slots; ++i) {
        CMeshTextureSlot& slot = mesh.m_Slots[i];
        slot.id = in.I16();
        slot.value2 = in.I16();
        slot.width = in.I16();
        slot.height = in.I16();
        pixelWords[i] = in.U32();
        in.Bytes(slot.reserved, sizeof(slot.reserved));
    }
    in.Skip((size_t)(headerSize - headerFields));

    for (int i = 0; i < groups; ++i)
        ReadVertex(in, mesh.m_GroupCentres[i]);
    if (!in.Ok() || (size_t)parts * kPartRecordSize > in.Remaining())
        return false;

    free(mesh.m_pParts);
    mesh.m_pParts = (CMeshPart*)calloc((size_t)parts + 2, sizeof(CMeshPart));
    if (!mesh.m_pParts)
        return false;
    bool ownSpread = false;
    for (int i = 0; i < parts; ++i) {
        CMeshPart& part = mesh.m_pParts[i];
        ReadPart(in, part, version);
        mesh.m_nParts = i + 1;  // its blocks are the mesh's from now on
        if (!in.Ok())
            return false;
        if (part.m_nMode & 0xF0) {
            mesh.m_bSpread = 1;
            ownSpread = true;
        }
        if (part.m_nMode & MESH_MODE_FAR)
            mesh.m_bFar = 1;
        FixWinding(part);
        part.m_nFlags &= 0x3F;
    }
    if (!ownSpread)
        for (int i = 0; i < parts; ++i) {
            CMeshPart& part = mesh.m_pParts[i];
            part.m_nMode = (BYTE)((part.m_nMode & 0x0F) | (part.ComputeSpread() << 4));
        }

    for (int i = 0; i < slots && in.Ok(); ++i)
        if (pixelWords[i] != 0)
            mesh.m_Slots[i].pixels = in.Pixels(mesh.m_Slots[i].width, mesh.m_Slots[i].height);

    if (version >= 260) {
        INT joints = in.I16();
        if (!in.Ok() || joints < 0 || (size_t)joints * kJointRecordSize > in.Remaining())
            return false;
        for (int i = 0; i < joints; ++i) {
            CMeshJoint joint;
            joint.id = in.I32();
            for (int k = 0; k < 9; ++k)
                joint.rest[k] = in.I32();
            for (int k = 0; k < 9; ++k)
                joint.current[k] = in.I32();
            joint.value = in.I32();
            joint.pivot.x = in.I32();
            joint.pivot.y = in.I32();
            joint.pivot.z = in.I32();
            in.Bytes(joint.extra, sizeof(joint.extra));
            if (joint.id == 0)
                continue;
            if (mesh.m_nJoints >= MESH_MAX_JOINTS)
                return false;
            mesh.m_Joints[mesh.m_nJoints++] = joint;
        }
    }
    mesh.m_nFileValue = version >= 261 ? (SHORT)in.I16() : 0;
    if (version == 266)
        for (int i = 0; i < slots && in.Ok(); ++i)
            ReadVariants(in, mesh.m_Slots[i].variants);
    if (!in.Ok())
        return false;

    mesh.ScaleUp();
    mesh.m_nVersion = 266;
    mesh.m_nSpare = 0;
    mesh.m_fScale = 1.0f;
    return true;
}

}  // namespace

bool CMesh::ReadBytes(const BYTE* data, size_t size)
{
    // Any prior content goes; the record starts from zero.
    ReleaseBlocks();
    memset((void*)this, 0, sizeof(*this));
    Ob3Input in(data, size);
    if (ParseMesh(*this, in))
        return true;
    Free();
    return false;
}

bool CMesh::ReadStream(CFileStream* stream)
{
    std::vector<BYTE> bytes;
    if (stream) {
        DWORD length = stream->GetLength();
        DWORD position = stream->GetPosition();
        if (length > position) {
            bytes.resize(length - position);
            DWORD got = stream->Read(bytes.data(), (DWORD)bytes.size());
            bytes.resize(got <= bytes.size() ? got : 0);
        }
    }
    return ReadBytes(bytes.data(), bytes.size());
}

bool CMesh::Read(CDataFile* file)
{
    return ReadStream(file ? file->m_pStream : nullptr);
}
