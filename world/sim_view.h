// The 3D view window: shows the current world from the camera and owns the
// world.
//
// Stand-in until the view is built: there is no world yet, so the view only
// measures the frame time and paints its background.
#pragma once

#include "shell/window.h"

class CWorld;

class CSimView : public CWindow {
public:
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // One frame: measures the frame time, lets the world simulate when
    // `simulate` is set, draws and shows the frame. Returns the frame time in
    // milliseconds.
    INT StepFrame(INT simulate);
    // Moves the camera from the keys in slew mode.
    void ProcessSlewKeys();

    // The current world; null while none is loaded.
    CWorld* m_pWorld = nullptr;

private:
    DWORD m_LastFrameTick = 0;
    INT m_nFrameTime = 0;
};
