// The EFIS displays of the panel (control types 14 to 18): the airspeed,
// altitude and heading tapes, the vertical speed bar and the EFIS HSI (a
// compass rose or arc over a moving map of navaids and airports, the NAV1
// course needle, the NAV2 and ADF bearing pointers and the heading marker).
// Each draws its whole picture into an offscreen bitmap of its own when its
// redraw interval has passed, and copies it onto the panel surface; none
// draws into the panel bitmap. They are made through their class records
// and initialised with their panel, rectangle and type.
#pragma once

#include <vector>

#include "cockpit/panel_controls.h"
#include "cockpit/panel_loader_classes.h"

class CHsiIndicator;
class CNeedleGauge;

class CEfisInstrument : public CPanelControl {
public:
    CEfisInstrument() = default;
    // Deletes the offscreen bitmap and its DC.
    ~CEfisInstrument() override;

    // Draws the content offscreen (the bitmap made on first use) and copies
    // it to the control's corner on the holder's DC. A display of no width
    // or height is skipped: no bitmap, no drawing.
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;
    // Strictly more than the interval since the last drawing.
    INT NeedsRedraw() override;
    virtual void DrawContent(CInstrumentPanel*, CWindowDc*) {}
    virtual DWORD RedrawIntervalMs() const { return 1000; }

    INT Width() const { return m_Rect.right - m_Rect.left; }
    INT Height() const { return m_Rect.bottom - m_Rect.top; }

    DWORD m_LastDraw = 0;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hDc = nullptr;
};

// The airspeed tape: one pixel to the tape unit (a quarter knot).
class CSpeedSlider : public CEfisInstrument, public CObject {
public:
    void DrawContent(CInstrumentPanel* panel, CWindowDc* dc) override;
};

// The altitude tape: tens of feet.
class CHeightSlider : public CEfisInstrument, public CObject {
public:
    void DrawContent(CInstrumentPanel* panel, CWindowDc* dc) override;
};

// The heading tape: two pixels to the degree, higher headings to the left.
class CHeadSlider : public CEfisInstrument, public CObject {
public:
    void DrawContent(CInstrumentPanel* panel, CWindowDc* dc) override;
};

class CVSSlider : public CEfisInstrument, public CObject {
public:
    void DrawContent(CInstrumentPanel* panel, CWindowDc* dc) override;
};

class CEfisHSI : public CEfisInstrument, public CObject {
public:
    static constexpr INT kMinZoom = 15;
    static constexpr INT kMaxZoom = 24;

    ~CEfisHSI() override;
    void DrawContent(CInstrumentPanel* panel, CWindowDc* dc) override;
    DWORD RedrawIntervalMs() const override { return 2000; }

    // Sets the mode (0 arc, 1 full rose) with its centre and radius, and
    // fills the shared rose when it is empty.
    void BuildCompassRose(INT mode);
    void CreateSubInstruments(CInstrumentPanel* panel);
    // Switches arc and rose: the shared rose and the sub-instruments are
    // made again for the new mode.
    void ToggleMode(CInstrumentPanel* panel);
    // Navaids and airports within reach of the zoom, turned with the
    // heading.
    void DrawMap(CWindowDc* dc);

    CHsiIndicator* m_pHsi = nullptr;
    CNeedleGauge* m_pNav2Pointer = nullptr;
    INT m_CentreX = 0;
    INT m_CentreY = 0;
    INT m_Mode = 0;
    INT m_Radius = 0;
    INT m_ZoomShift = 19;

private:
    void DeleteSubInstruments();
    // Zoom in (44), zoom out (46), mode (45): at most one per drawing.
    void TakeKeys(CInstrumentPanel* panel);
};

// The shared compass rose: a display list built for the first EFIS HSI that
// draws and rebuilt when a mode toggles or a new panel is loaded. Commands:
// 1 move to the point, 2 line to it, 3 centred text, 4 circle of the radius,
// 0 end.
struct RoseEntry {
    INT x;
    INT y;
    INT radius;
    WCHAR text[4];
    INT command;
};
inline constexpr size_t kCompassRoseMax = 200;
extern std::vector<RoseEntry> CompassRoseList;
void FreeCompassRose();

// A 1024-scaled rotation about (cx, cy) that also reflects y, so that the
// rose's north lies up at heading 0: {m0, m1, m2, m3, cx, cy}.
struct RoseTransform {
    INT m[4];
    INT cx;
    INT cy;
};
void MakeRoseTransform(RoseTransform& t, double angle, INT cx, INT cy);
POINT ApplyRoseTransform(const RoseTransform& t, INT x, INT y);
void DrawRoseEntry(const RoseEntry& entry, const RoseTransform& t, CWindowDc* dc);

// The HSI keys of the key map: zoom in, mode, zoom out.
inline constexpr int kHsiZoomInAction = 44;
inline constexpr int kHsiModeAction = 45;
inline constexpr int kHsiZoomOutAction = 46;
// Notes the HSI keys pressed now; they stay pending until the next EFIS HSI
// drawing takes them, so a tap between two drawings is not lost.
void NoteEfisKeys(const WORD* pressed);

// The five class records.
extern const CClassRecord g_SpeedSliderClass;
extern const CClassRecord g_HeightSliderClass;
extern const CClassRecord g_HeadSliderClass;
extern const CClassRecord g_EfisHsiClass;
extern const CClassRecord g_VsSliderClass;

// The object a class record's factory made, as the instrument it is; null
// when it is not an EFIS instrument.
CEfisInstrument* AsEfisInstrument(CObject* object);
