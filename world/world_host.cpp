// The world's links to the main window: the current world is the view's,
// and building a world holds the main tick.
#include "shell/main_window.h"
#include "world/object3d.h"

CWorld* GetCurrentWorld()
{
    return g_pMainWindow ? g_pMainWindow->m_View.m_pWorld : nullptr;
}

void SuspendMainTick(int on)
{
    if (g_pMainWindow)
        g_pMainWindow->Suspend(on);
}
