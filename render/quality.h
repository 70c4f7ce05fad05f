// Render quality: how many pixels the textured span fillers step linearly
// between two exact solves of the texture coordinates, and the fast-texture
// flag that picks their 32-bit solve.
#pragma once

#include "platform/types.h"

// Pixels between two exact texture solves; at least 1.
extern INT g_RenderQuality;
// The setting MISC\FASTTEX: 1 selects the fast 32-bit texture solve, 0 the
// precise 64-bit one.
extern INT g_FastTexture;

// Sets the pixels between two exact texture solves; values below 1 become 1
// (a piece of 0 pixels would never move along the row).
void SetRenderQuality(int n);
int GetRenderQuality();
