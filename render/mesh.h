// CMesh and CMeshPart: a 3D model as read from a ".ob3" file.
//
// A mesh is a list of parts: flat or textured convex polygons of up to 16
// vertices, polylines, spheres, billboards and dots. The file stores integer
// coordinates in file units; at load the vertices, texture-plane points and
// joint pivots are shifted left by the model shift (4) into drawing units.
// Named points, group centres, reference points and normals stay in file
// units.
//
// Ownership: a mesh owns its part array (calloc), every pixel block and every
// vertex-normal array (malloc); Free releases them all. Copies of a part (the
// drawer's joint copies, a filter's scratch copy) share the blocks and own
// nothing.
#pragma once

#include "core/fixed.h"
#include "platform/types.h"

class CFileStream;
class CDataFile;
class CPaintSurface;

// Model coordinates share the core's integer vector.
typedef VectorQ15 CMeshVertex;

// A named point of the model: type 0 the pilot's eye, 2 the tow hook.
struct CMeshPoint {
    INT type;
    INT x, y, z;
};

struct CMeshTextureVariant {
    INT width;
    INT height;
    BYTE* pixels;
};

// A texture shared by the parts whose slot byte equals its id.
struct CMeshTextureSlot {
    INT id;
    INT value2;
    INT width;
    INT height;
    BYTE* pixels;
    BYTE reserved[36];
    CMeshTextureVariant variants[4];
};

// A joint turns the parts of its id about a pivot; the drawer rebuilds the
// current matrix from the value (32768 units per turn).
struct CMeshJoint {
    INT id;
    INT rest[9];
    INT current[9];
    INT value;
    CMeshVertex pivot;
    BYTE extra[28];
};

enum {
    MESH_PART_FLAT = 0,
    MESH_PART_TEXTURED = 1,
    MESH_PART_SPHERE = 2,
    MESH_PART_BILLBOARD = 3,
    MESH_PART_POLYLINE = 5,
    MESH_PART_DOT = 6,
};

enum {
    MESH_MAX_VERTICES = 16,
    MESH_MAX_GROUPS = 30,
    MESH_MAX_JOINTS = 16,
    MESH_MAX_POINTS = 19,
    MESH_TEXTURE_SLOTS = 16,
    MESH_VARIANTS = 4,
    MESH_HEADER_RECORDS = 20,
};

// Mode byte: bits 0..3 the detail modes that draw the part, bits 4..7 its
// size class.
enum {
    MESH_MODE_FLAT = 1,
    MESH_MODE_FULL = 2,
    MESH_MODE_FAR = 4,
};

// Part flags.
enum {
    MESH_FLAG_UNLIT = 0x01,
    MESH_FLAG_NO_FILL_FOCUS = 0x02,
    MESH_FLAG_NO_FILL = 0x04,
    MESH_FLAG_OUTLINE = 0x10,
};

class CMeshPart {
public:
    // Type 0, no vertices, group 0, scales 1, flags 0, mode byte 3 (flat and
    // full), no texture.
    void Init(INT colour, const CMeshVertex& normal, const CMeshVertex& reference);
    void SetVertices(const CMeshVertex* vertices, int count);
    // Releases the own pixels and the variants' pixels; type 0.
    void FreeTexture();
    // Size class 0..15 from the spread of the vertices (file units).
    int ComputeSpread() const;

    INT m_nType;
    CMeshVertex m_Vertices[MESH_MAX_VERTICES];
    BYTE m_nVertexCount;
    BYTE m_nJointId;
    CMeshVertex m_RefPoint;
    CMeshVertex m_Normal;
    INT m_nColour;
    BYTE m_nGroup;
    BYTE m_nSlot;
    // The file's texture word has three states: own pixels follow, the part
    // has no texture at all, or the shared slot texture. m_pPixels holds the
    // first; m_bNoTexture the second.
    BYTE* m_pPixels;
    BYTE m_bNoTexture;
    CMeshVertex m_Plane[3];
    INT m_nWidth;
    INT m_nHeight;
    BYTE m_nMode;
    BYTE m_nFlags;
    CMeshVertex* m_pVertexNormals;
    INT m_nScaleU;
    INT m_nScaleV;
    CMeshTextureVariant m_Variants[MESH_VARIANTS];
};

// The part filter of CMesh::Draw: returns 0 to skip the part, 2 to force the
// textured path in the flat and far modes, else draws it. The part is in and
// out: a filter may point it at a scratch copy, which is then drawn.
typedef int (*MeshPartFilter)(class CMesh* mesh, int partIndex, INT* offset, void* context,
                              CMeshPart** part);

class CMesh {
public:
    CMesh();
    ~CMesh();

    // Reads a whole ".ob3" file (versions 258..266). Returns false, with the
    // mesh left empty, when the file is refused: a count beyond the fixed
    // capacities, a version outside 258..266, a header too small for its
    // fields, a part colour code outside 0..511, a pixel block of an
    // impossible size, or a short read.
    bool Read(CDataFile* file);
    bool ReadStream(CFileStream* stream);
    bool ReadBytes(const BYTE* data, size_t size);

    // Writes the mesh as a version 266 file, in file units whatever shift the
    // mesh was scaled by. Returns false, writing nothing, when a value does
    // not fit its 16-bit field or the stream fails.
    bool Write(CFileStream* stream) const;

    void ScaleUp();
    void ScaleDown();
    void Reset();
    void Free();

    // Draws the mesh into the surface; 0, or z when drawn as one pixel.
    int Draw(CPaintSurface* surface, const MatrixQ15& matrix, INT x, INT y, INT z, MeshPartFilter filter,
             void* context);
    CMeshJoint* FindAnimRecord(int id);

    // Sets every joint of the channel's id to trunc((high - low) t + low).
    void SetAnimation(float t, const INT* channel);
    // Is the point inside the closed surface of the flat and textured parts?
    int ContainsPoint(INT p0, INT p1, INT p2, int strict, int* above, int* below) const;

    // The texture of the part and its size, without changing the part.
    BYTE* GetFaceTexture(const CMeshPart* part, INT* width, INT* height) const;
    void DrawSpherePart(CPaintSurface* surface, const CMeshPart* part, const MatrixQ15& matrix, INT x,
                        INT y, INT z, BYTE* texture);
    void DrawTexturedFace(CPaintSurface* surface, INT x, INT y, INT side, INT angle, INT shift,
                          const CMeshPart* part);
    void ScanFace(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part, INT x, INT y,
                  INT z, INT ox, INT oy, INT oz);
    int ScanFaceClipped(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part, INT x,
                        INT y, INT z, INT ox, INT oy, INT oz);

    INT m_nParts;
    INT m_nHeaderWord;
    INT m_nVersion;
    INT m_nHeaderSize;
    INT m_nRadius;
    INT m_nPoints;
    INT m_HeaderValues[3];
    CMeshPoint m_Points[MESH_MAX_POINTS];
    INT m_nHeaderValue5;
    INT m_HeaderRecords[MESH_HEADER_RECORDS][6];
    CMeshTextureSlot m_Slots[MESH_TEXTURE_SLOTS];
    INT m_nGroups;
    CMeshVertex m_GroupCentres[MESH_MAX_GROUPS];
    CMeshPart* m_pParts;
    INT m_nJoints;
    CMeshJoint m_Joints[MESH_MAX_JOINTS];
    INT m_nScaledShift;
    INT m_nSpare;
    float m_fScale;
    SHORT m_nFileValue;
    SHORT m_bUnderscore;
    SHORT m_bFar;
    SHORT m_bSpread;

private:
    void ReleaseBlocks();
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;
};

// Shift of ScaleUp: the loader sets 4 around it; 0 while drawing.
extern INT g_ModelShift;
// Variant (0..3) of the textures used for drawing.
extern INT g_TextureVariant;
