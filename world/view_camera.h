// CViewCamera: the camera block of the 3D view. Saved situations store the
// block byte for byte, so its fields are laid out as the file holds them:
// 3508 bytes, little-endian, 32-bit signed words. The three object pointers
// have 4-byte slots in the block that are kept at 0 (a pointer means nothing
// in a file); the live pointers follow the block, outside it.
//
// The names used by the drawing pass map onto the block like this: its
// "rotation matrix" is m_Matrix (rows z axis, y axis, x axis: screen
// horizontal, vertical, depth); its "view matrix" (rows depth, vertical,
// horizontal) is not stored but read from the same rows in the other order;
// "show own aircraft" is m_bExternal; the "own-model flag" is m_bLookingAway;
// the "seat index" is m_nEyePoint. The terrain pass's "coarse-texture flag"
// is the world's terrain view flag (CWorld::m_bTerrainView).
#pragma once

#include <cstddef>

#include "core/fixed.h"
#include "platform/types.h"

class CObject3D;

// View modes.
enum {
    VIEW_INT = 0,
    VIEW_EXT = 1,
    VIEW_RC = 2,
    VIEW_MAP = 3,
    VIEW_TRK = 4,
    VIEW_FB = 5,
};

// The zoom that the view buttons keep within.
constexpr INT kMinZoom = 6;
constexpr INT kMaxZoom = 1000;
// How far the Map camera pans from the aircraft, in world units along x and
// along z (about 150 nautical miles): beyond any scenery, and far inside the
// 32-bit range of a camera position.
constexpr INT kMaxMapPan = 1 << 27;

// The Map camera's offset from the aircraft for a pan of `steps` angle units
// at the zoom (zoom x steps x 80, computed in 64 bits), held within
// kMaxMapPan; and a position moved by it, kept within 32 bits.
INT MapPanOffset(INT zoom, INT steps);
INT MapPanPosition(INT position, INT zoom, INT steps);

class CViewCamera {
public:
    // Makes the camera scene object; eye-point index 0.
    CViewCamera();
    ~CViewCamera();
    CViewCamera(const CViewCamera&) = delete;
    CViewCamera& operator=(const CViewCamera&) = delete;

    // The screen axes in the camera matrix's rows.
    const INT* HorizontalRow() const { return &m_Matrix.m[0]; }
    const INT* VerticalRow() const { return &m_Matrix.m[3]; }
    const INT* DepthRow() const { return &m_Matrix.m[6]; }

    // --- The block (offsets in the file in the comments) ---
    INT m_VectorA[3];        // 0: Trk: direction to the tracked object
    INT m_VectorB[3];        // 12
    INT m_bFast;             // 24: VIEW\FAST, the Ext camera jumps
    INT m_bLookingAway;      // 28: the cockpit model is drawn
    INT m_nMode;             // 32
    INT m_nProjectionScale;  // 36: handed to the surface's frame start
    INT m_x, m_y, m_z;       // 40: camera position
    INT m_ViewedSlot;        // 52: pointer slot, 0
    INT m_TrackedSlot;       // 56: pointer slot, 0
    INT m_Reserved60[3];     // 60
    INT m_Cleared[200];      // 72: cleared by the reset
    INT m_Reserved872[604];  // 872
    INT m_AngleSums[3];      // 3288: rx, rz, ry added up
    VectorQ15 m_XAxis;       // 3300: viewing direction
    VectorQ15 m_YAxis;       // 3312: up
    VectorQ15 m_ZAxis;       // 3324: sideways
    INT m_Reserved3336[9];   // 3336
    MatrixQ15 m_Matrix;      // 3372: rows z axis, y axis, x axis
    MatrixQ15 m_Transposed;  // 3408
    INT m_TrkAngles[3];      // 3444
    INT m_SceneSlot;         // 3456: pointer slot, 0
    INT m_nZoom;             // 3460
    INT m_nEyePoint;         // 3464: the flight model's seat record
    INT m_Cleared3468[3];    // 3468
    INT m_Reserved3480[6];   // 3480
    INT m_bExternal;         // 3504: the user aircraft's own model is drawn
    // --- end of the block (3508 bytes) ---

    CObject3D* m_pViewed;
    CObject3D* m_pTracked;
    CObject3D* m_pSceneObject;  // owned
};

// The size of the block in a situation file.
constexpr size_t kCameraBlockSize = 3508;
