// The globals of the mesh drawer (CMesh::Draw): detail modes, distances,
// shading switches and the per-part values the fillers read.
#pragma once

#include "platform/types.h"

// Detail mode mask of the current drawing: 2 full (textures, smooth
// shading), 1 flat, 4 far. Lowered per mesh by distance and restored.
extern INT g_RenderMode;
// The mode in effect when the current mesh's drawing began.
extern INT g_SavedRenderMode;
// Gouraud shading of parts with vertex normals (cleared outside mode 2).
extern INT g_SmoothShading;
// Joints are applied only while set.
extern INT g_AnimateJoints;
// Depth x 16 beyond which a mesh drops to the flat mode.
extern INT g_FlatDistance;
// Depth x 16 beyond which a mesh with far parts uses the far mode; also the
// scale of the size-class threshold.
extern INT g_FarDistance;
// Depth beyond which a mesh is one pixel.
extern INT g_DotDistance;
// Largest radius of a dot part (the part filters change it).
extern INT g_MaxDotRadius;
// Texture repeat factors (columns, rows) of the part being filled, each at
// least 1.
extern INT g_TextureScale[2];
// Screen rotation of billboards, 32768 units to the turn.
extern INT g_BillboardAngle;
// Set while the user's own aircraft is drawn from inside.
extern INT g_FocusModelPass;
// Every textured part filled with the bright texel rule.
extern INT g_BrightTextures;
// Selects the floating-point members of the textured fillers.
extern INT g_FloatFillers;
