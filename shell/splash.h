// The start-up splash: the 176x220 start picture (bitmap 130) with a
// progress bar that the loading code moves through SetSplashProgress.
#pragma once

#include "ui/window.h"

class CSplashWindow;
// The splash window while start-up runs; null once WinMain is done with it.
extern CSplashWindow* g_pSplashWindow;

// The start picture.
constexpr UINT kSplashBitmapId = 130;

// A window that shows the start picture.
class CSplashWindowBase : public CWindow {
public:
    ~CSplashWindowBase() override;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Loads the start picture; returns 0.
    int OnCreate(const CREATESTRUCTW* create) override;

    HBITMAP m_hBitmap = nullptr;

protected:
    void Paint(HWND hwnd);
};

// The start-up splash with its progress bar, from 0 to 100.
class CSplashWindow : public CSplashWindowBase {
public:
    CSplashWindow();
    ~CSplashWindow() override;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Creates the progress bar, then loads the picture; returns 0.
    int OnCreate(const CREATESTRUCTW* create) override;
    // Destroys the progress bar; from here on progress reports go nowhere.
    void OnDestroy() override;
    // Shows v when it differs from the value last shown and pumps the
    // messages so the splash repaints at once.
    void SetProgress(INT v);

    INT m_nProgress = -1;
    CProgressControl m_Progress;
};
