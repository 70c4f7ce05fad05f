// Render quality and the fast-texture flag.
#include "render/quality.h"

INT g_RenderQuality = 24;
INT g_FastTexture = 0;

void SetRenderQuality(int n)
{
    g_RenderQuality = n < 1 ? 1 : n;
}

int GetRenderQuality()
{
    return g_RenderQuality;
}
