// The ".ob3" reader and writer: files of every layout the reader takes, the
// byte-exact round trip of version 266, and hostile files refused cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/fixed.h"
#include "core/stream.h"
#include "render/mesh.h"

namespace {

// What the test-side builder puts into a file. The defaults make a file that
// the writer reproduces byte for byte (version 266).
struct FileLayout {
    // These defaults avoid the changes the reader makes at load: flags 0x01 leaves bits 6 and 7
    // clear, 100 is below the vertex normal limit of 255, the high half of mode 0x73 is not 0, and
    // the vertex order agrees with normalZ. A default that triggers one of those changes breaks
    // the byte-exact round trip.
    int version = 266;
    int headerSize = -1;   // -1: the smallest block of the version, or 2472 for 266
    int partCountField = -1;  // -1: the parts really written (1)
    int type = MESH_PART_TEXTURED;
    int vertexCount = 4;
    int groups = 2;
    int points = 2;
    // Counts the records in the file, the id-0 one included, so with zeroJointFirst the mesh ends
    // up with one joint fewer.
    int jointRecords = 2;
    bool zeroJointFirst = false;  // a first record of id 0, which the reader drops
    int ownWidth = 4, ownHeight = 2;
    bool ownPixels = true;
    int flags = 0x01;
    int normalZ = 127;
    int colour = 42;
    int vertexNormalX = 100;
    int mode = 0x73;  // flat and full, size class 7
    // Counterclockwise seen from +z, which matches normalZ = 127, so the reader keeps this order.
    // vertexCount is set separately; entries past the end of this list are made up by BuildFile.
    std::vector<CMeshVertex> vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
};

// Collects the file in little-endian order, whatever the byte order of the host.
class Bytes {
public:
    // Keeps the low 16 bits, so -1 and 0xFFFF both become FF FF. The hostile cases use this to put
    // negative numbers into signed fields: 0x8000 is written as 00 80 and read as -32768.
    void I16(int v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U8(int v) { b.push_back((BYTE)v); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back((BYTE)(v >> (8 * i)));
    }
    void Fill(size_t n, BYTE v) { b.insert(b.end(), n, v); }
    std::vector<BYTE> b;
};

// Writes five 16-bit words, the header block, the group centres, one part with its pixels and
// normals, slot 0's pixels, the joints, the file value and the slot variants. Each version test
// switches on a section the older layouts lack. Most counts are written together with that many
// records, so a refused count fails on its limit and not because the file ends early;
// partCountField is the exception, as one part is written whatever it says.
std::vector<BYTE> BuildFile(const FileLayout& layout)
{
    const int slots = layout.version < 262 ? 8 : 16;
    int header = layout.headerSize;
    // The block takes 404 bytes plus 48 for each slot: 788 with 8 slots, 1172 with 16. Version 266
    // gets 2472 because that is the size the writer produces, and the round trip compares every
    // byte.
    if (header < 0)
        header = layout.version == 266 ? 2472 : 404 + 48 * slots;
    Bytes f;
    f.I16(layout.partCountField < 0 ? 1 : layout.partCountField);
    f.I16(420);
    f.I16(layout.groups);
    f.I16(layout.version);
    f.I16(header);
    // The header size counts from here, after the five leading words.
    const size_t blockStart = f.b.size();
    f.I16(5);  // radius
    f.I16(layout.points);
    f.I16(7);
    f.I16(8);
    f.I16(9);
    for (int i = 0; i < MESH_MAX_POINTS; ++i) {
        f.I16(i < layout.points ? i * 2 : 0);
        f.I16(i * 10);
        f.I16(-i);
        f.I16(i + 1);
    }
    f.I16(11);
    for (int i = 0; i < 20 * 6; ++i)
        f.I16(i);
    for (int i = 0; i < slots; ++i) {
        // Only slot 0 is in use. Its 2 x 2 size matches the four pixel bytes that follow the part,
        // and the 36 bytes of 0xAB let a test check that reserved data is kept.
        if (i == 0) {
            f.I16(3);
            f.I16(4);
            f.I16(2);
            f.I16(2);
            f.U32(1);
            f.Fill(36, 0xAB);
        } else {
            f.Fill(48, 0);
        }
    }
    // Pads the block up to the stated size. When a test states too small a size, the block is
    // still written whole and only the field is wrong; without the test the unsigned subtraction
    // would wrap to an enormous fill.
    if ((int)(f.b.size() - blockStart) <= header)
        f.Fill(header - (f.b.size() - blockStart), 0);
    for (int i = 0; i < layout.groups; ++i) {
        f.I16(i);
        f.I16(2 * i);
        f.I16(-3 * i);
    }
    // The one part.
    f.I16(layout.type);
    // The vertex array has a fixed length in the file, whatever vertexCount says. Unused entries
    // get distinct values instead of zeros, so the round trip also shows that the reader and
    // writer preserve them.
    for (int i = 0; i < MESH_MAX_VERTICES; ++i) {
        CMeshVertex v = i < (int)layout.vertices.size() ? layout.vertices[i] : CMeshVertex{i, -i, 2 * i};
        f.I16(v.x);
        f.I16(v.y);
        f.I16(v.z);
    }
    f.U8(layout.vertexCount);
    f.U8(7);  // joint id
    f.I16(1);
    f.I16(2);
    f.I16(3);
    f.I16(0);
    f.I16(0);
    f.I16(layout.normalZ);
    f.I16(layout.colour);
    f.U8(1);
    f.U8(3);
    f.Fill(2, 0);
    // A nonzero word announces that the part's own pixels follow.
    f.U32(layout.ownPixels ? 0x10000 : 0);
    // Nine plane values from -3000 to 5000 in steps of 1000. The last, 8 * 1000 - 3000 = 5000, is
    // read back as m_Plane[2].z.
    for (int i = 0; i < 9; ++i)
        f.U32((uint32_t)(i * 1000 - 3000));
    f.I16(layout.ownWidth);
    f.I16(layout.ownHeight);
    f.U8(layout.mode);
    f.U8(layout.flags);
    f.U32(1);  // vertex normals follow
    if (layout.ownPixels) {
        // A sphere's texture has half as many rows as columns and ignores the height. A width of 1
        // therefore gives 1 >> 1 = 0 rows, the case the reader must refuse.
        int rows = layout.type == MESH_PART_SPHERE ? layout.ownWidth >> 1 : layout.ownHeight;
        for (int i = 0; i < layout.ownWidth * rows; ++i)
            f.U8(i & 0xFF);
    }
    for (int i = 0; i < layout.vertexCount; ++i) {
        f.I16(i == 0 ? layout.vertexNormalX : 0);
        f.I16(-i);
        f.I16(100);
    }
    if (layout.version >= 263) {
        f.I16(2);
        f.I16(3);
    }
    if (layout.version >= 264) {
        // All four variant records come first and the pixels after them. Only variant 1 has any: 2
        // x 2, the four bytes of 0x55.
        for (int i = 0; i < 4; ++i) {
            f.U32(i == 1 ? 2 : 0);
            f.U32(i == 1 ? 2 : 0);
            f.U32(i == 1 ? 1 : 0);
        }
        f.Fill(4, 0x55);
    }
    f.Fill(4, 0x66);  // slot 0's pixels
    if (layout.version >= 260) {
        f.I16(layout.jointRecords);
        for (int j = 0; j < layout.jointRecords; ++j) {
            // The numbering shifts so that the joints kept are the same with or without the
            // leading id-0 record: id 7 with value 100 and fill 1, then id 8 with value 200 and
            // fill 2.
            f.U32(layout.zeroJointFirst ? (j == 0 ? 0 : 6 + j) : 7 + j);
            for (int k = 0; k < 18; ++k)
                f.U32((k % 4 == 0) ? 32767 : 0);
            f.U32(100 * (layout.zeroJointFirst ? j : j + 1));
            f.U32(16);
            f.U32(32);
            f.U32(48);
            f.Fill(28, (BYTE)(layout.zeroJointFirst ? j : j + 1));
        }
    }
    if (layout.version >= 261)
        f.I16(99);
    if (layout.version == 266)
        for (int i = 0; i < slots; ++i) {
            // Here the pixels follow the four records of their own slot, not the records of all
            // slots.
            for (int v = 0; v < 4; ++v) {
                bool has = i == 0 && v == 2;
                f.U32(has ? 1 : 0);
                f.U32(has ? 1 : 0);
                f.U32(has ? 1 : 0);
            }
            if (i == 0)
                f.U8(0x77);  // the one pixel of slot 0's variant 2
        }
    return f.b;
}

// Without the ok pointer a refused write shows up only as an empty vector, which then differs from
// the expected file at offset 0.
std::vector<BYTE> WriteToBytes(const CMesh& mesh, bool* ok = nullptr)
{
    CMemoryStream stream;
    bool written = mesh.Write(&stream);
    if (ok)
        *ok = written;
    std::vector<BYTE> out(stream.m_nSize);
    // An empty vector's data pointer may be null, and memcpy must not be given a null pointer even
    // for zero bytes.
    if (stream.m_nSize)
        memcpy(out.data(), stream.m_pBuffer, stream.m_nSize);
    return out;
}

// The offset of the first byte where two files differ, or -1.
long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return (long)i;
    // When one file is a prefix of the other, the length of the shorter is the first difference:
    // sizes 10 and 12 give 10.
    return a.size() == b.size() ? -1 : (long)(a.size() < b.size() ? a.size() : b.size());
}

class Ob3Test : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildFixedPointTables(); }
    // The shift is a global that ScaledMeshWritesFileUnits changes, so each test starts from 0 and
    // does not depend on the order of the tests.
    void SetUp() override { g_ModelShift = 0; }
};

TEST_F(Ob3Test, Version266RoundTripsByteForByte)
{
    std::vector<BYTE> file = BuildFile(FileLayout());
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    std::vector<BYTE> first = WriteToBytes(mesh);
    EXPECT_EQ(FirstDifference(first, file), -1);

    CMesh again;
    ASSERT_TRUE(again.ReadBytes(first.data(), first.size()));
    EXPECT_EQ(FirstDifference(WriteToBytes(again), first), -1);
}

TEST_F(Ob3Test, ScaledMeshWritesFileUnits)
{
    std::vector<BYTE> file = BuildFile(FileLayout());
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    // As the model cache loads it: scaled by 16 once, then drawing runs at 0.
    g_ModelShift = 4;
    mesh.ScaleUp();
    // With the global back at 0, the writer can return to file units only by what the mesh itself
    // remembers of its scaling.
    g_ModelShift = 0;
    EXPECT_EQ(mesh.m_pParts[0].m_Vertices[1].x, 1600);
    EXPECT_EQ(mesh.m_Joints[0].pivot.z, 48 * 16);
    EXPECT_EQ(FirstDifference(WriteToBytes(mesh), file), -1);
    // Named points, reference points and normals stay in file units.
    EXPECT_EQ(mesh.m_pParts[0].m_RefPoint.z, 3);
}

TEST_F(Ob3Test, ReadsEveryFieldOfVersion266)
{
    FileLayout layout;
    // Three records, the first with id 0, leave two joints.
    layout.jointRecords = 3;
    layout.zeroJointFirst = true;
    std::vector<BYTE> file = BuildFile(layout);
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    EXPECT_EQ(mesh.m_nVersion, 266);
    EXPECT_EQ(mesh.m_nRadius, 5);
    EXPECT_EQ(mesh.m_nPoints, 2);
    EXPECT_EQ(mesh.m_Points[1].x, 10);
    EXPECT_EQ(mesh.m_nGroups, 2);
    EXPECT_EQ(mesh.m_GroupCentres[1].z, -3);
    ASSERT_EQ(mesh.m_nParts, 1);
    const CMeshPart& part = mesh.m_pParts[0];
    EXPECT_EQ(part.m_nType, MESH_PART_TEXTURED);
    EXPECT_EQ(part.m_nVertexCount, 4);
    EXPECT_EQ(part.m_nColour, 42);
    ASSERT_NE(part.m_pPixels, nullptr);
    // The own pixels count up from 0, so index 7 is the last of the 4 x 2 texture.
    EXPECT_EQ(part.m_pPixels[7], 7);
    ASSERT_NE(part.m_pVertexNormals, nullptr);
    EXPECT_EQ(part.m_pVertexNormals[0].x, 100);
    EXPECT_EQ(part.m_nScaleU, 2);
    EXPECT_EQ(part.m_nScaleV, 3);
    EXPECT_NE(part.m_Variants[1].pixels, nullptr);
    EXPECT_EQ(part.m_Variants[0].pixels, nullptr);
    EXPECT_EQ(part.m_Plane[2].z, 5000);
    ASSERT_NE(mesh.m_Slots[0].pixels, nullptr);
    EXPECT_EQ(mesh.m_Slots[0].pixels[3], 0x66);
    EXPECT_EQ(mesh.m_Slots[0].reserved[35], 0xAB);
    ASSERT_NE(mesh.m_Slots[0].variants[2].pixels, nullptr);
    EXPECT_EQ(mesh.m_Slots[0].variants[2].pixels[0], 0x77);
    // The id-0 joint record is dropped and the next one takes its place.
    EXPECT_EQ(mesh.m_nJoints, 2);
    EXPECT_EQ(mesh.m_Joints[0].id, 7);
    EXPECT_EQ(mesh.m_Joints[0].value, 100);
    EXPECT_EQ(mesh.m_Joints[1].extra[27], 2);
    EXPECT_EQ(mesh.m_nFileValue, 99);
    EXPECT_EQ(mesh.m_bSpread, 1);
    EXPECT_EQ(mesh.m_bFar, 0);
}

// Older layouts: fewer slots, no joints, no file value, no scales, no
// variants.
TEST_F(Ob3Test, ReadsOlderVersions)
{
    struct Case {
        int version;
        int joints;
        int fileValue;
        int scaleU;
        bool variants;
        bool slot8Id;
    };
    // The versions lie on different sides of the layout changes: 258 has 8 slots and neither
    // joints nor a file value, 262 has 16 slots and both of these, 264 adds scales and part
    // variants. A scale missing from the file reads as 1.
    const Case cases[] = {
        {258, 0, 0, 1, false, false},
        {262, 2, 99, 1, false, true},
        {264, 2, 99, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FileLayout layout;
        layout.version = c.version;
        layout.jointRecords = 3;
        layout.zeroJointFirst = true;
        std::vector<BYTE> file = BuildFile(layout);
        CMesh mesh;
        ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
        // Reading converts an old file to the current version in memory, which is why the writer
        // needs only one layout.
        EXPECT_EQ(mesh.m_nVersion, 266);
        EXPECT_EQ(mesh.m_nJoints, c.joints);
        EXPECT_EQ(mesh.m_nFileValue, c.fileValue);
        const CMeshPart& part = mesh.m_pParts[0];
        EXPECT_EQ(part.m_nScaleU, c.scaleU);
        EXPECT_EQ(part.m_Variants[1].pixels != nullptr, c.variants);
        // Below version 260 the joint id is not taken.
        EXPECT_EQ(part.m_nJointId, c.version < 260 ? 0 : 7);
        ASSERT_NE(mesh.m_Slots[0].pixels, nullptr);
        EXPECT_EQ(mesh.m_Slots[0].pixels[0], 0x66);
        // Slot variants exist only in version 266 files, so none of these cases has any.
        EXPECT_EQ(mesh.m_Slots[0].variants[2].pixels, nullptr);
        // Written back it is a version 266 file that reads the same.
        std::vector<BYTE> written = WriteToBytes(mesh);
        CMesh again;
        ASSERT_TRUE(again.ReadBytes(written.data(), written.size()));
        EXPECT_EQ(again.m_nJoints, c.joints);
        EXPECT_EQ(WriteToBytes(again), written);
    }
}

TEST_F(Ob3Test, PartFixupsAtLoad)
{
    // Flags bits 6 and 7 are cleared; vertex normals are limited to 255.
    FileLayout layout;
    // 0xC5 is 1100 0101 in binary; without the top two bits 0x05 remains.
    layout.flags = 0xC5;
    layout.vertexNormalX = 300;
    std::vector<BYTE> file = BuildFile(layout);
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    EXPECT_EQ(mesh.m_pParts[0].m_nFlags, 0x05);
    EXPECT_EQ(mesh.m_pParts[0].m_pVertexNormals[0].x, 255);
}

TEST_F(Ob3Test, WindingFollowsTheNormal)
{
    // The first three vertices are collinear, so the fourth decides; the
    // normal points down, so the order is reversed, normals with it.
    FileLayout layout;
    layout.vertices = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    layout.normalZ = -127;
    layout.vertexNormalX = 33;
    std::vector<BYTE> file = BuildFile(layout);
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    const CMeshPart& part = mesh.m_pParts[0];
    // After the reversal old vertex 3 is first and old vertex 0 last. The normals must move along:
    // x = 33 belonged to vertex 0 and y = -3 to vertex 3.
    EXPECT_EQ(part.m_Vertices[0].x, 100);
    EXPECT_EQ(part.m_Vertices[0].y, 100);
    EXPECT_EQ(part.m_Vertices[3].x, 0);
    EXPECT_EQ(part.m_pVertexNormals[3].x, 33);
    EXPECT_EQ(part.m_pVertexNormals[0].y, -3);

    // The same vertices with the normal pointing up already agree, so the order stays as in the
    // file.
    layout.normalZ = 127;
    file = BuildFile(layout);
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    EXPECT_EQ(mesh.m_pParts[0].m_Vertices[0].x, 0);
}

TEST_F(Ob3Test, SpreadComputedWhenNoPartCarriesOne)
{
    FileLayout layout;
    // A high half of 0 means that the part carries no spread. The computed value goes there and
    // the low half stays: 10 is 0xA, which gives 0xA3.
    layout.mode = 0x03;
    layout.vertices = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    std::vector<BYTE> file = BuildFile(layout);
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    // Standard deviations 10, 10 and 0: (10 + 10 + 0) / 2.
    EXPECT_EQ(mesh.m_pParts[0].m_nMode, 0xA3);
    EXPECT_EQ(mesh.m_bSpread, 0);

    CMeshPart part;
    part.Init(5, CMeshVertex{0, 0, 127}, CMeshVertex{0, 0, 0});
    EXPECT_EQ(part.ComputeSpread(), 0);  // no vertices
    // Equal vertices have no spread, whatever float rounding makes of the
    // variance.
    CMeshVertex same[3] = {{32767, -32767, 12345}, {32767, -32767, 12345}, {32767, -32767, 12345}};
    part.SetVertices(same, 3);
    EXPECT_EQ(part.ComputeSpread(), 0);
    // The vertices are still the three equal ones, so the 15 comes from the type alone. It is also
    // the largest value that fits in the four bits of the mode.
    part.m_nType = MESH_PART_SPHERE;
    EXPECT_EQ(part.ComputeSpread(), 15);
}

TEST_F(Ob3Test, HostileFilesAreRefused)
{
    struct Case {
        const char* what;
        void (*change)(FileLayout&);
    };
    // The size limits are tested one step outside: 1171 is one byte less than 404 + 48 * 16, and
    // 787 one less than 404 + 48 * 8. With both own texture sizes at -4 the product is a
    // harmless-looking 16, so each size has to be checked by itself.
    const Case cases[] = {
        {"negative part count", [](FileLayout& s) { s.partCountField = -1 & 0xFFFF; }},
        {"part count beyond the file", [](FileLayout& s) { s.partCountField = 32767; }},
        {"17 vertices", [](FileLayout& s) { s.vertexCount = 17; }},
        {"31 groups", [](FileLayout& s) { s.groups = 31; }},
        {"negative groups", [](FileLayout& s) { s.groups = 0xFFFF; }},
        {"17 joints after the id-0 record",
         [](FileLayout& s) {
             // One record is dropped, which leaves 17 joints, one more than the mesh holds.
             s.jointRecords = 18;
             s.zeroJointFirst = true;
         }},
        {"17 joints", [](FileLayout& s) { s.jointRecords = 17; }},
        {"negative joints", [](FileLayout& s) { s.jointRecords = 0xFFFF; }},
        {"20 named points", [](FileLayout& s) { s.points = 20; }},
        {"negative named points", [](FileLayout& s) { s.points = 0xFFFF; }},
        {"version 257", [](FileLayout& s) { s.version = 257; }},
        {"version 267", [](FileLayout& s) { s.version = 267; }},
        {"header too small", [](FileLayout& s) { s.headerSize = 1171; }},
        {"old header too small", [](FileLayout& s) { s.version = 261; s.headerSize = 787; }},
        {"own texture 0 wide", [](FileLayout& s) { s.ownWidth = 0; }},
        {"own texture 2048 high", [](FileLayout& s) { s.ownHeight = 2048; }},
        {"negative own texture", [](FileLayout& s) { s.ownWidth = -4; s.ownHeight = -4; }},
        {"sphere texture 1 wide", [](FileLayout& s) { s.type = MESH_PART_SPHERE; s.ownWidth = 1; }},
        // Colour codes 0..511 name palette indices; the drawer would fold
        // any other into an unrelated colour.
        {"colour code 512", [](FileLayout& s) { s.colour = 512; }},
        {"colour code -1", [](FileLayout& s) { s.colour = 0xFFFF; }},
        {"colour code -32768", [](FileLayout& s) { s.colour = 0x8000; }},
        {"colour code 32767", [](FileLayout& s) { s.colour = 0x7FFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new layout for each case, so that only the named change can cause the refusal.
        FileLayout layout;
        c.change(layout);
        std::vector<BYTE> file = BuildFile(layout);
        CMesh mesh;
        EXPECT_FALSE(mesh.ReadBytes(file.data(), file.size()));
        // Refused means empty, as after Free.
        EXPECT_EQ(mesh.m_nParts, 0);
        EXPECT_EQ(mesh.m_nJoints, 0);
        EXPECT_EQ(mesh.m_Slots[0].pixels, nullptr);
    }
}

TEST_F(Ob3Test, CapacitiesThemselvesAreAccepted)
{
    // 16 joints once the id-0 record is dropped; 16 vertices; 30 groups; 19
    // points; a 1024 x 1024 own texture; a part's size fields that hold no
    // texture are not checked.
    FileLayout layout;
    layout.jointRecords = 17;
    layout.zeroJointFirst = true;
    layout.vertexCount = 16;
    layout.groups = 30;
    layout.points = 19;
    std::vector<BYTE> file = BuildFile(layout);
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    EXPECT_EQ(mesh.m_nJoints, 16);

    FileLayout big;
    big.ownWidth = 1024;
    big.ownHeight = 1024;
    file = BuildFile(big);
    EXPECT_TRUE(mesh.ReadBytes(file.data(), file.size()));

    // The first and last colour codes.
    for (int colour : {0, 511}) {
        FileLayout coloured;
        coloured.colour = colour;
        file = BuildFile(coloured);
        ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size())) << colour;
        EXPECT_EQ(mesh.m_pParts[0].m_nColour, colour);
    }

    FileLayout dot;
    dot.type = MESH_PART_DOT;
    dot.ownPixels = false;
    dot.ownWidth = 0;
    dot.ownHeight = 30000;
    file = BuildFile(dot);
    EXPECT_TRUE(mesh.ReadBytes(file.data(), file.size()));
}

TEST_F(Ob3Test, EveryGeneratedModelReadsWithColourCodesOfThePalette)
{
    // The program folder's models are the generator's: none may carry a code
    // the reader refuses.
    const std::filesystem::path models = std::filesystem::path(TARVEX_BIN_DIR) / "models";
    int read = 0;
    // Throws if the folder cannot be opened, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(models)) {
        if (entry.path().extension() != ".ob3")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CMesh mesh;
        EXPECT_TRUE(mesh.ReadBytes(file.data(), file.size())) << entry.path();
        ++read;
    }
    // Without a minimum count an almost empty folder would pass unnoticed.
    EXPECT_GT(read, 30);
}

TEST_F(Ob3Test, EveryShortReadIsRefused)
{
    std::vector<BYTE> file = BuildFile(FileLayout());
    CMesh mesh;
    // Cuts the file at every length from 0 to one byte short, so each field is once the place
    // where the data ends. The same mesh is used throughout, and the whole file must still load
    // after all the refusals.
    for (size_t n = 0; n < file.size(); ++n) {
        std::vector<BYTE> cut(file.begin(), file.begin() + n);
        ASSERT_FALSE(mesh.ReadBytes(cut.data(), cut.size())) << n;
    }
    EXPECT_TRUE(mesh.ReadBytes(file.data(), file.size()));
}

TEST_F(Ob3Test, WriterRefusesValuesThatDoNotFit)
{
    std::vector<BYTE> file = BuildFile(FileLayout());
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    // The file stores coordinates in signed 16 bits, at most 32767. Writing 40000 anyway would
    // read back as -25536.
    mesh.m_pParts[0].m_Vertices[2].y = 40000;
    bool ok = true;
    std::vector<BYTE> out = WriteToBytes(mesh, &ok);
    EXPECT_FALSE(ok);
    // A refused write leaves no partial file in the stream.
    EXPECT_TRUE(out.empty());
}

TEST_F(Ob3Test, ReadingAgainReplacesTheMesh)
{
    std::vector<BYTE> file = BuildFile(FileLayout());
    CMesh mesh;
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    ASSERT_TRUE(mesh.ReadBytes(file.data(), file.size()));
    EXPECT_EQ(mesh.m_nParts, 1);
    mesh.Free();
    EXPECT_EQ(mesh.m_nParts, 0);
    // Free restores built-in defaults and not zeros: the file had 2 groups and a y of 2 for centre
    // 1, where 7 and 90 are expected now.
    EXPECT_EQ(mesh.m_nGroups, 7);
    EXPECT_EQ(mesh.m_nHeaderWord, 420);
    EXPECT_EQ(mesh.m_GroupCentres[1].y, 90);
    EXPECT_EQ(mesh.m_GroupCentres[6].z, -90);
}

}  // namespace
