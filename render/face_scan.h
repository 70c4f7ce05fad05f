// The face scanner's members for the mesh drawer: CMesh::ScanFace and
// CMesh::ScanFaceClipped that also tell whether a filler can draw anything of
// the recorded polygon.
#pragma once

#include "core/fixed.h"
#include "platform/types.h"
#include "render/face_turn.h"

class CPaintSurface;
class CMeshPart;

// CMesh::ScanFace; returns 0 when every projected point lies above, below,
// left or right of the surface, or an unshaded outline's box lies wholly
// inside covered intervals (the polygon's crossings are then not entered,
// see CPaintSurface::RecordPolygon), else 1.
int ScanFacePolygon(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part, INT x,
                    INT y, INT z, INT ox, INT oy, INT oz);
// The same for the view's matrix and position (which must stay as they are
// while the view is in use).
int ScanFacePolygon(CPaintSurface* surface, const CFaceView& view, const CMeshPart* part, INT ox,
                    INT oy, INT oz);

// CMesh::ScanFaceClipped; returns 0 when it records nothing or, as above,
// nothing that a filler could draw, else 1.
int ScanFaceClippedPolygon(CPaintSurface* surface, const MatrixQ15& matrix, const CMeshPart* part,
                           INT x, INT y, INT z, INT ox, INT oy, INT oz);
// The same for the view's matrix and position.
int ScanFaceClippedPolygon(CPaintSurface* surface, const CFaceView& view, const CMeshPart* part,
                           INT ox, INT oy, INT oz);
