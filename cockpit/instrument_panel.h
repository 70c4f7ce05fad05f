// The panel surface: a child of the panel window with the size of the
// visible panel bitmap, moved inside its parent to scroll. It holds the 8-bit
// panel bitmap (a DIB section in a memory DC), a pristine copy of its pixels
// (the background), the instruments in drawing and hit-test order, the three
// stylus areas (yoke, page swipe, rudder) and all stylus handling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/array.h"
#include "platform/types.h"
#include "ui/window.h"

class CAirFile;
class CFlightModel;
class CInstrument;
class CPanelWindow;
struct CPanelDescriptionImage;
struct CWindowDc;

class CInstrumentArray : public CArrayOf<CInstrument*> {};

// The panel's shared drawing objects, created when the surface is created
// and deleted when it is destroyed (and at exit when still present).
extern HPEN g_PanelOrangePen;
extern HPEN g_PanelOrangeWidePen;
extern HPEN g_PanelBluePen;
extern HBRUSH g_PanelOrangeBrush;
extern HFONT g_PanelSmallFont;
extern HFONT g_PanelFont;

// The class of the surface's window: the framework's procedure with the
// double-click style, so a second quick tap arrives as WM_LBUTTONDBLCLK.
inline constexpr const WCHAR* kPanelSurfaceClass = u"PanelSurface";
// The long-press timer of the surface.
inline constexpr UINT_PTR kLongPressTimer = 100;
inline constexpr UINT kLongPressMs = 1000;
// The surface's control id in the panel window.
inline constexpr UINT kPanelSurfaceId = 102;

class CInstrumentPanel : public CWindow {
public:
    CInstrumentPanel();
    ~CInstrumentPanel() override;

    // Creates the surface window in its own class (registered on first use).
    BOOL CreateSurface(CWindow* parent);

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCTW* create) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    virtual void OnLButtonDown(WPARAM keys, INT x, INT y);
    virtual void OnLButtonUp(WPARAM keys, INT x, INT y);
    virtual void OnLButtonDblClk(WPARAM keys, INT x, INT y);
    virtual void OnPointerMove(WPARAM keys, INT x, INT y);

    // Drawing.
    void DrawInstruments(INT force);
    void RestoreBackgrounds();
    void Redraw(INT force);
    BOOL AreTouchAreasShown() const;
    void DrawTouchAreas(CWindowDc* dc);
    // Copies columns x1..x2-1 and rows y1..y2-1 (y down) from the background
    // into the pixels, clipped to the bitmap.
    void RestoreRect(INT x1, INT y1, INT x2, INT y2);
    void ClearInstruments();
    void DeleteInstruments();
    void FreeBitmap();
    CFlightModel* GetFlightModel() const;
    // The pixel row of y (y down) in the bottom-up pixels; y must lie in the
    // bitmap.
    BYTE* PixelRow(INT y) const { return m_pPixels + static_cast<ptrdiff_t>(m_nHeight - 1 - y) * m_nPitch; }
    const BYTE* BackgroundRow(INT y) const
    {
        return m_pBackground + static_cast<ptrdiff_t>(m_nHeight - 1 - y) * m_nPitch;
    }
    // Appends an instrument (owned from now on).
    void AddInstrument(CInstrument* instrument);
    INT GetInstrumentCount() const { return m_Instruments.GetSize(); }
    CInstrument* GetInstrument(INT i) const { return m_Instruments.GetData()[i]; }

    // Stylus.
    void SwipePage(POINT p);
    void SetYoke(POINT p);
    void SetRudder(POINT p);
    void DrawRubberBand(POINT p);
    void OnLongPress();
    void RefreshAfterRelease();

    // Loading (panel_loader.cpp).
    void LoadPanel(CAirFile* file, const CPanelDescriptionImage* description);
    void LoadBitmap(const WCHAR* path, float scale);
    // Creates the description's instruments in their drawing order and takes
    // its stylus areas and visible width (the bitmap is loaded).
    void BuildInstruments(const struct CPanelDescription& description);
    // Takes a parsed bitmap: creates the DIB section and the memory DC.
    // Returns 0 when the DIB section cannot be made.
    BOOL TakeBitmap(const struct CPanelBitmap& bitmap);

    HBITMAP m_hFlags[3];
    CInstrumentArray m_Instruments;
    HBITMAP m_hDib;
    CPanelWindow* m_pOwner;
    BYTE* m_pPixels;
    BYTE* m_pBackground;
    RECT m_YokeArea;
    RECT m_SwipeArea;
    RECT m_RudderArea;
    INT m_bRubberBand;
    INT m_bRudderActive;
    INT m_nImageSize;
    INT m_nPitch;
    INT m_nVisibleWidth;
    INT m_nWidth;
    INT m_nHeight;
    BYTE m_SkyIndex;
    BYTE m_GroundIndex;
    INT m_bTouchAreasShown;
    HDC m_hMemDc;
    POINT m_DownPoint;
    POINT m_LastPoint;
    CInstrument* m_pCaptured;

private:
    void DeleteSharedObjects();
};
