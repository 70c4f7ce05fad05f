// CSimView: the full-screen child window of the main window that shows the
// 3D world. It owns the camera, the paint surface the renderer draws into and
// the current world. The main window's 20 ms tick calls StepFrame, which
// measures the frame time, lets the world simulate the aircraft, places the
// camera, draws the world into the bitmap, copies it to the window and paints
// the message lines and the view buttons. Taps hit one of thirteen button
// rectangles that turn, centre and zoom the view, pick a view mode or, in
// slew mode, move the aircraft.
#pragma once

#include "core/fixed.h"
#include "core/wstring.h"
#include "flight/flight_host.h"
#include "platform/gdi.h"
#include "render/paint.h"
#include "ui/window.h"
#include "world/atc_station.h"
#include "world/view_camera.h"

class CWorld;
class CFlightModel;

// The view buttons.
enum {
    VIEW_BUTTON_LEFT = 1,
    VIEW_BUTTON_RIGHT = 2,
    VIEW_BUTTON_UP = 3,
    VIEW_BUTTON_DOWN = 4,
    VIEW_BUTTON_CENTER = 5,
    VIEW_BUTTON_ZOOM_IN = 6,
    VIEW_BUTTON_ZOOM_OUT = 7,
    VIEW_BUTTON_EXT = 8,
    VIEW_BUTTON_INT = 9,
    VIEW_BUTTON_RC = 10,
    VIEW_BUTTON_TRK = 11,
    VIEW_BUTTON_FB = 12,
    VIEW_BUTTON_MAP = 13,
    VIEW_BUTTON_COUNT = 13,
};

// The frame-time ring: the last six frame times (each capped at 520 ms),
// the running index and the tick of the previous frame. Whether a previous
// frame exists is a flag of its own, since the clock may read 0.
struct CFrameTimes {
    INT times[6];
    INT index;
    DWORD previousTick;
    INT hasPrevious;
};
extern CFrameTimes g_FrameTimes;
// Back to six frames of 50 ms and no previous frame.
void ResetFrameTimes();

// The slew step (6000 at start, up to 180000) and the last slew direction.
extern INT g_nSlewStep;
extern INT g_nLastSlewDirection;

// The key action that switches slew mode on and off: the desktop key 'P',
// which no action of the key maps uses.
constexpr int kSlewToggleAction = 'P';

// The resource "RES" 110 past its width and height words: the overlay glyph
// sheet; null until the first view is constructed (or when missing).
extern const BYTE* g_ResTable110;

class CSimView : public CWindow, public CFlightView, public CRadioListener {
public:
    CSimView();
    ~CSimView() override;

    BOOL OnCreateWindow(CWindowCreateRecord record) override;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCTW* create) override;
    void OnSize(UINT type, int width, int height) override;
    void OnDestroy() override;
    void OnPaint() override;
    virtual void OnShowWindow();
    virtual void OnMouseUp(UINT flags, int x, int y);
    virtual void OnMouseDown(UINT flags, int x, int y);
    virtual void OnMouseMove(UINT flags, int x, int y);

    // One frame; returns the averaged frame time in ms, 0 before the paint
    // surface exists or when this frame did not simulate.
    INT StepFrame(INT simulate);
    // The slew keys of one tick (slew mode only).
    void ProcessSlewKeys();
    void SlewMove(int direction);
    void HandleTap(int x, int y);
    void OnViewButton(int button) override;
    // An external yaw or pitch turned by a step of the view buttons; in Map
    // mode the pan it makes is held within kMaxMapPan.
    INT Turned(INT angle, INT step) const;
    RECT& GetViewButtonRect(RECT& out, int button) const;
    void DrawViewButtons(HDC dc);
    void DrawOverlays(HDC dc);
    // The palette brightness for the hour; rebuilds the surface.
    void ApplyTimeOfDay(float hour);
    CFlightModel* GetUserFlightModel() const;

    // The world that is current from now on: the camera's viewed object
    // becomes its user aircraft and nothing is tracked, so the camera never
    // points into a world that is gone. The old world is not deleted here.
    void SetWorld(CWorld* world);
    // The current world; null while none is loaded.
    CWorld* GetWorld() const { return m_pWorld; }

    // Camera (view_camera.cpp).
    void ResetCamera();
    void ResetCameraOrientation();
    void RotateCamera(INT rx, INT rz, INT ry);
    void UpdateCameraMatrix();
    void SetViewMode(INT mode) override;
    INT GetViewMode() const override { return m_Camera.m_nMode; }
    void UpdateCamera(CObject3D* viewed);

    // Rebuilds the paint surface for the window's client size.
    void ResizeSurface(int width, int height);
    // A station's spoken line: shown at the top of the view for 4000 ms.
    void ShowRadioLine(const CWString& text, INT alert, DWORD time) override;

    CViewCamera m_Camera;
    CPaintSurface m_Surface;
    CWorld* m_pWorld;
    INT m_nExtPitch;
    INT m_nExtYaw;
    INT m_nMapZoom;
    VectorQ15 m_LightDirection;
    INT m_nTapX;
    INT m_nTapY;
    CWString m_RadioLine;
    INT m_bRadioAlert;
    INT m_bTapHeld;
    DWORD m_TapTime;
    DWORD m_RadioLineTime;
    INT m_nSavedExtZoom;
    INT m_nSavedExtPitch;
    INT m_nSavedExtYaw;
    HFONT m_hLabelFont;
    // Frames drawn since the start.
    INT m_nFrameCount;

private:
    // The slew key: toggles the main window's slew flag on its press.
    void CheckSlewToggle();
    // The tracked object is dropped once it has left the world.
    void ForgetLostTrackedObject();
    INT m_bSlewKeyDown;
};

// DrawTextW of a string counted up to its terminating zero; holder's first
// word is the DC.
int DrawStringInRect(HDC* holder, const WCHAR* text, RECT* rect, UINT flags);
RECT& AssignRect(RECT& destination, const RECT& source);
