// The instrument-panel window: a child of the main window, the full width of
// its client area and as tall as the panel bitmap, at its bottom. It owns
// the panel surface, decides which part of the panel bitmap shows
// (scrolling and paging) and names the flight model whose instruments are
// drawn.
#pragma once

#include "cockpit/instrument_panel.h"
#include "ui/window.h"

class CAirFile;
class CFlightModel;
class CWorld;

class CPanelWindow : public CWindow {
public:
    CPanelWindow();
    ~CPanelWindow() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(const CREATESTRUCTW* create) override;
    // The layout: places the surface at twice the scroll offset, held so
    // that it covers the window where it is large enough, and counts the
    // pages. Also called with zeros after every change of offset, page or
    // flight model.
    void OnSize(UINT type, int width, int height) override;
    void OnDestroy() override;
    void OnPaint() override;

    void SetFlightModel(CFlightModel* model);
    // The world's user aircraft's flight model (null when the world has no
    // user aircraft); the stored one while there is no world.
    CFlightModel* GetFlightModel();
    // Loads the aircraft's panel and shows it from its first page; the main
    // window lays itself out again when the panel's height changed.
    void SetPanel(CFlightModel* model, CAirFile* file);
    // Redraws the instruments that are due (force: all of them).
    void RedrawPanel(INT force);
    void NextPage();
    void PreviousPage();
    void ShowPage();
    // Called after trim and flap keys, aircraft load, every tick and after a
    // situation is read; nothing to do.
    void OnStateChanged() {}
    // The rows the panel takes at the bottom of the main window: the panel
    // bitmap's height, 0 while none is loaded.
    INT GetCurrentHeight() const { return m_nCurrentHeight; }

    CFlightModel* m_pFlightModel;
    CInstrumentPanel m_Surface;
    RECT m_Client;
    POINT m_Scroll;
    HFONT m_hFont;
    INT m_nPageColumn;
    INT m_nPageRow;
    INT m_nPageColumns;
    INT m_nPageRows;
    // The world the main window had when it created the panel.
    CWorld* m_pWorld;
    INT m_nCurrentHeight;
};

// Called by the panel's layout when the window's client area is taller than
// the panel; nothing to do.
void OnPanelShorterThanWindow();
