// CMesh::Draw: one model into the paint surface. Joints are animated, the
// part groups ordered by depth, meshes behind or beside the view rejected,
// the detail reduced with distance, and every part that passes its tests
// drawn as a polygon, textured polygon, polyline, sphere, billboard or dot.
//
// With the coverage lists on, everything is drawn nearest first: the groups
// in ascending depth and the parts of a group from the last to the first.
#include <cstring>

#include "core/fixed.h"
#include "render/face_scan.h"
#include "render/mesh.h"
#include "render/mesh_draw.h"
#include "render/mesh_math.h"
#include "render/paint.h"
#include "render/palette.h"

INT g_RenderMode = MESH_MODE_FULL;
INT g_SavedRenderMode = MESH_MODE_FULL;
INT g_SmoothShading = 1;
INT g_AnimateJoints = 1;
INT g_FlatDistance = 240000;
INT g_FarDistance = 1500000;
INT g_DotDistance = 500000000;
INT g_MaxDotRadius = 100;
INT g_TextureScale[2] = {1, 1};
INT g_BillboardAngle = 0;
INT g_FocusModelPass = 0;
INT g_BrightTextures = 0;
INT g_FloatFillers = 0;

namespace {

// v x f / z, with z > 0 (callers test it).
INT ProjectAxis(int64_t v, int64_t z)
{
    return Saturate32(v * g_FocalLength / z);
}

MatrixQ15 ToMatrix(const INT* m)
{
    MatrixQ15 out;
    memcpy(out.m, m, sizeof(out.m));
    return out;
}

// The joint's rotation taken in its rest frame:
// current = transpose(rest x (E x transpose(rest))).
void AnimateJoints(CMesh& mesh)
{
    for (int i = 0; i < mesh.m_nJoints; ++i) {
        CMeshJoint& joint = mesh.m_Joints[i];
        if (joint.value == 0)
            continue;
        MatrixQ15 e, rest = ToMatrix(joint.rest), restT, inner, outer, current;
        MakeEulerMatrixQ15(e, joint.value, 0, 0);
        TransposeMatrixQ15(restT, rest);
        MultiplyMatrixQ15(inner, e, restT);
        MultiplyMatrixQ15(outer, rest, inner);
        TransposeMatrixQ15(current, outer);
        memcpy(joint.current, current.m, sizeof(joint.current));
    }
}

// Orders the groups by depth with the bubble sort as the system has it:
// one pass per group, neighbours compared left to right; ascending swaps
// equal keys too. The order decides which part hides which.
int SortGroups(const CMesh& mesh, const MatrixQ15& m, INT x, INT y, INT z, bool ascending,
               int* order)
{
    int n = mesh.m_nGroups;
    if (n > MESH_MAX_GROUPS)
        n = MESH_MAX_GROUPS;
    int64_t keys[MESH_MAX_GROUPS];
    for (int k = 0; k < n; ++k) {
        const CMeshVertex& c = mesh.m_GroupCentres[k];
        const int64_t r0 = ((int64_t)m.m[0] * c.x + (int64_t)m.m[1] * c.y + (int64_t)m.m[2] * c.z) >> 15;
        const int64_t r1 = ((int64_t)m.m[3] * c.x + (int64_t)m.m[4] * c.y + (int64_t)m.m[5] * c.z) >> 15;
        const int64_t r2 = ((int64_t)m.m[6] * c.x + (int64_t)m.m[7] * c.y + (int64_t)m.m[8] * c.z) >> 15;
        keys[k] = r0 * x + r1 * y + r2 * z;
        order[k] = k;
    }
    const int first = g_FocusModelPass ? 1 : 0;
    const int sorted = n - first;
    for (int pass = 0; pass < sorted; ++pass)
        for (int j = first; j + 1 < n; ++j) {
            const bool swap = ascending ? keys[j] >= keys[j + 1] : keys[j] < keys[j + 1];
            if (!swap)
                continue;
            int64_t tk = keys[j];
            keys[j] = keys[j + 1];
            keys[j + 1] = tk;
            int to = order[j];
            order[j] = order[j + 1];
            order[j + 1] = to;
        }
    return n;
}

// Carries a part by its joint (and a wheel joint 210..213 on to the joint
// 200..203 it rides on): the copy's vertices and plane points turn about the
// pivot, its normal with them. Returns the part to draw.
const CMeshPart* ApplyJoints(CMesh& mesh, const CMeshPart* part, CMeshPart& copy)
{
    if (!g_AnimateJoints || part->m_nJointId == 0)
        return part;
    CMeshJoint* j = mesh.FindAnimRecord(part->m_nJointId);
    while (j && (j->value != 0 || (j->id >= 210 && j->id <= 213))) {
        if (part != &copy) {
            copy = *part;
            part = &copy;
        }
        const MatrixQ15 m = ToMatrix(j->current);
        const CMeshVertex& pivot = j->pivot;
        auto turn = [&](CMeshVertex& v) {
            VectorQ15 t = Rotate64(m, (int64_t)v.x - pivot.x, (int64_t)v.y - pivot.y,
                                 (int64_t)v.z - pivot.z);
            v.x = Saturate32((int64_t)pivot.x + t.x);
            v.y = Saturate32((int64_t)pivot.y + t.y);
            v.z = Saturate32((int64_t)pivot.z + t.z);
        };
        for (int k = 0; k < MESH_MAX_VERTICES; ++k)
            turn(copy.m_Vertices[k]);
        for (int k = 0; k < 3; ++k)
            turn(copy.m_Plane[k]);
        copy.m_Normal = Rotate64(m, copy.m_Normal.x, copy.m_Normal.y, copy.m_Normal.z);
        if (j->id >= 210 && j->id <= 213)
            j = mesh.FindAnimRecord(j->id - 10);
        else
            break;
    }
    return part;
}

}  // namespace

int CMesh::Draw(CPaintSurface* surface, const MatrixQ15& matrix, INT x, INT y, INT z,
                MeshPartFilter filter, void* context)
{
    if (g_AnimateJoints)
        AnimateJoints(*this);
    if (!surface->IsHeightValid())
        return 0;

    int order[MESH_MAX_GROUPS];
    const int groups = SortGroups(*this, matrix, x, y, z, surface->spansOn != 0, order);

    // Behind the eye, or outside the view cone.
    VectorQ15 direction;
    NormalizeVector(direction, x, y, z);
    bool near = false;
    if (z <= 4096) {
        if (z < -4096)
            return 0;
        near = true;
    } else if (direction.z < 14000) {
        return 0;
    }

    if (z > g_DotDistance) {
        const CMeshPart& part = m_pParts[0];
        surface->SetPixel(ProjectAxis(x, z) + surface->centreX, ProjectAxis(y, z) + surface->centreY,
                          part.m_nColour);
        return z;
    }

    g_SavedRenderMode = g_RenderMode;
    const INT savedSmooth = g_SmoothShading;
    INT mode = g_RenderMode;
    if ((int64_t)z > (int64_t)g_FlatDistance * 16)
        mode = MESH_MODE_FLAT;
    if (m_bFar && (int64_t)z > (int64_t)g_FarDistance * 16)
        mode = MESH_MODE_FAR;
    int threshold = 0;
    if (mode == MESH_MODE_FLAT) {
        const int64_t scale = (int64_t)g_FarDistance * 16;
        const int64_t t = scale != 0 ? ((int64_t)z * 16) / scale : 15;
        threshold = t > 15 ? 15 : (int)t;
    }
    g_RenderMode = mode;

    int level = z / 16384;
    if (g_SavedRenderMode == MESH_MODE_FULL && mode != MESH_MODE_FULL)
        level += 3;
    // The table of scale 256 is a function of the minimum level alone (the
    // palette build leaves the level-0 table), and its last entry names that
    // level: 10 + 19 x min(level, 10). Most meshes of a frame share a level,
    // so the table is rebuilt only when it changes.
    const int tableLevel = level > 10 ? 10 : level;
    if (level < 0 || g_ShadeTable[kShadeTableSize - 1] != 10 + 19 * tableLevel)
        BuildDepthShadeTable(256, level);
    if (mode != MESH_MODE_FULL)
        g_SmoothShading = 0;

    INT offset[3] = {0, 0, 0};
    const CFaceView view = MakeFaceView(surface, matrix, x, y, z);
    const bool backwards = surface->spansOn != 0;
    const int passes = groups > 0 ? groups : 1;
    for (int g = 0; g < passes; ++g) {
        for (int n = 0; n < m_nParts; ++n) {
            const int index = backwards ? m_nParts - 1 - n : n;
            CMeshPart* part = &m_pParts[index];
            g_TextureScale[0] = part->m_nScaleU < 2 ? 1 : part->m_nScaleU;
            g_TextureScale[1] = part->m_nScaleV < 2 ? 1 : part->m_nScaleV;
            if (part->m_nVertexCount < 1 || part->m_nVertexCount > MESH_MAX_VERTICES)
                continue;
            if (!(part->m_nMode & mode & 0x0F))
                continue;
            if ((part->m_nMode >> 4) < threshold)
                continue;
            if (groups > 0 && part->m_nGroup != order[g])
                continue;
            int verdict = 1;
            if (filter) {
                verdict = filter(this, index, offset, context, &part);
                if (verdict == 0 || !part)
                    continue;
            }
            // The texture is looked up (it changes nothing) only for the
            // spheres and textured fills that take it.
            INT tw = 0, th = 0;

            if (part->m_nType == MESH_PART_BILLBOARD) {
                if (z == 0)
                    continue;
                const CMeshVertex& v0 = part->m_Vertices[0];
                VectorQ15 v = Rotate64(matrix, v0.x, v0.y, v0.z);
                const int64_t vx = (int64_t)v.x + x, vy = (int64_t)v.y + y, vz = (int64_t)v.z + z;
                if (vz <= 0)
                    continue;
                const INT side = Saturate32((int64_t)part->m_nHeight * 16 * g_FocalLength / vz);
                if (side == 0)
                    continue;
                INT angle = g_BillboardAngle;
                if (angle < 0)
                    angle += 32768;
                DrawTexturedFace(surface, ProjectAxis(vx, vz) + surface->centreX,
                                 ProjectAxis(vy, vz) + surface->centreY, side, (angle >> 7) & 255,
                                 6, part);
                continue;
            }
            if (part->m_nType == MESH_PART_SPHERE) {
                if (part->m_nHeight <= z)
                    DrawSpherePart(surface, part, matrix, x, y, z, GetFaceTexture(part, &tw, &th));
                continue;
            }
            if (part->m_nType == MESH_PART_DOT) {
                const CMeshVertex& v0 = part->m_Vertices[0];
                VectorQ15 v = Rotate64(matrix, v0.x, v0.y, v0.z);
                const int64_t vx = (int64_t)v.x + x, vy = (int64_t)v.y + y, vz = (int64_t)v.z + z;
                if (vz > part->m_nHeight && vz > 0) {
                    int64_t r = (int64_t)part->m_nHeight * 16 * g_FocalLength / vz;
                    if (r > g_MaxDotRadius)
                        r = g_MaxDotRadius;
                    if (r < 1)
                        r = 1;
                    surface->DrawDot(ProjectAxis(vx, vz) + surface->centreX,
                                     ProjectAxis(vy, vz) + surface->centreY, (int)r,
                                     part->m_nColour);
                }
                continue;
            }

            CMeshPart copy;
            const CMeshPart* drawn = ApplyJoints(*this, part, copy);

            // Back face: the normal against the direction to the face.
            const VectorQ15 normal = Rotate64(matrix, drawn->m_Normal.x, drawn->m_Normal.y,
                                            drawn->m_Normal.z);
            const VectorQ15 ref = Rotate64(matrix, drawn->m_RefPoint.x, drawn->m_RefPoint.y,
                                         drawn->m_RefPoint.z);
            const int64_t facing = (int64_t)normal.x * ((int64_t)x + 16 * (int64_t)ref.x) +
                                   (int64_t)normal.y * ((int64_t)y + 16 * (int64_t)ref.y) +
                                   (int64_t)normal.z * ((int64_t)z + 16 * (int64_t)ref.z);
            if (facing >= 1 || drawn->m_nColour == kColourNeverDrawn)
                continue;

            // A polygon that no filler can draw anything of (nothing recorded,
            // wholly beside the surface, or hidden whole behind what is
            // covered) is not filled.
            const int visible =
                near || offset[0] != 0
                    ? ScanFaceClippedPolygon(surface, view, drawn, offset[0], offset[1], offset[2])
                    : ScanFacePolygon(surface, view, drawn, 0, offset[1], offset[2]);
            if (!visible)
                continue;
            // The light is worked out for the polygons that are filled only
            // (the scan reads neither it nor changes what it is made of).
            const int64_t lit = (int64_t)normal.x * g_LightVector[0] +
                                (int64_t)normal.y * g_LightVector[1] +
                                (int64_t)normal.z * g_LightVector[2];
            const int intensity = ClampIntensity(Saturate32(-lit >> 6));

            if (drawn->m_nType == MESH_PART_POLYLINE || (drawn->m_nFlags & MESH_FLAG_OUTLINE))
                continue;
            if ((drawn->m_nFlags & MESH_FLAG_NO_FILL) ||
                ((drawn->m_nFlags & MESH_FLAG_NO_FILL_FOCUS) && g_FocusModelPass))
                continue;
            const bool unlit = (drawn->m_nFlags & MESH_FLAG_UNLIT) != 0;
            const bool flatModes = mode == MESH_MODE_FLAT || mode == MESH_MODE_FAR;
            if (drawn->m_nType == MESH_PART_FLAT || (flatModes && verdict != 2)) {
                if (drawn->m_pVertexNormals && g_SmoothShading)
                    surface->FillGouraud(drawn->m_nColour);
                else
                    surface->FillFlat(ColourCodeToIndex(drawn->m_nColour, intensity, unlit));
                continue;
            }
            BYTE* texture = GetFaceTexture(part, &tw, &th);
            VectorQ15 plane[3];
            for (int k = 0; k < 3; ++k) {
                plane[k] = Rotate64(matrix, drawn->m_Plane[k].x, drawn->m_Plane[k].y,
                                  drawn->m_Plane[k].z);
                plane[k].x = Saturate32((int64_t)plane[k].x + offset[0]);
                plane[k].y = Saturate32((int64_t)plane[k].y + offset[1]);
                plane[k].z = Saturate32((int64_t)plane[k].z + offset[2]);
            }
            // The floating-point members come with the precise fillers; until
            // then the integer members serve both settings.
            const int shade = ShadeForIntensity(intensity);
            if (g_BrightTextures || unlit)
                surface->FillTexturedBright(matrix, plane, x, y, z, tw, th, drawn->m_nColour + 10,
                                            32, texture);
            else if (drawn->m_pVertexNormals && g_SmoothShading)
                surface->FillTexturedSmooth(matrix, plane, x, y, z, tw, th, shade,
                                            drawn->m_nColour, 32, texture);
            else
                surface->FillTextured(matrix, plane, x, y, z, tw, th, shade, drawn->m_nColour, 32,
                                      texture);
        }
    }

    g_SmoothShading = savedSmooth;
    g_RenderMode = g_SavedRenderMode;
    return 0;
}
