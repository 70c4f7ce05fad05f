// The panel's instruments: the CInstrument family owned by the panel surface
// (CInstrumentPanel) and created by the panel loader, the figure tables with
// their two drawers, and the mechanical instruments: needle gauges, the
// course deviation indicator, the mechanical HSI, the heading tape, the
// rotating cards and the attitude indicator.
//
// Coordinates are panel-bitmap pixels, x right and y down; the bitmap's rows
// are stored bottom-up, which the code that touches pixels converts. Angles
// count 32768 units to the turn; radians convert by x 32768 / 2 pi. An angle
// of 0 points right and positive angles turn clockwise on the screen.
#pragma once

#include "platform/types.h"
#include "render/span_buffer.h"

class CFlightModel;
class CInstrumentPanel;
class CNavReceiver;

// Radians to angle units.
inline constexpr double kRadiansToAngle = 5215.189098192137;

// A window's device context handed to the instruments' drawing: the panel
// surface's DC, or an EFIS display's offscreen DC.
struct CWindowDc {
    HDC hdc;
    HWND window;
};

// A holder with GetDC of the window; FreeWindowDc releases the DC and frees
// the holder.
CWindowDc* NewWindowDc(HWND window);
void FreeWindowDc(CWindowDc* dc);

class CInstrument {
public:
    CInstrument();
    virtual ~CInstrument();
    CInstrument(const CInstrument&) = delete;
    CInstrument& operator=(const CInstrument&) = delete;

    // Erases what the last Draw left in the panel bitmap.
    virtual void RestoreBackground() {}
    virtual void Draw(CInstrumentPanel* panel, CWindowDc* dc);
    // Returns non-zero when the instrument takes the stylus.
    virtual INT PointerDown(INT x, INT y);
    virtual void PointerUp(INT x, INT y);
    virtual void PointerDrag(INT x, INT y);
    virtual INT NeedsRedraw() { return 1; }
    virtual INT IsInteractive() { return 0; }
    // The rectangle the touch-area guides outline for an interactive
    // instrument; empty for the others.
    virtual RECT GetTouchRect() const { return RECT{0, 0, 0, 0}; }

    void SetOwner(CInstrumentPanel* panel) { m_pOwner = panel; }
    // The flight model the panel shows; null when there is none.
    CFlightModel* GetFlightModel() const;
    // Copies at most 31 characters of a name field of `size` bytes, which
    // need not be terminated.
    void SetName(const char* text, int size);

    INT m_Kind;
    CInstrumentPanel* m_pOwner;
    char m_Name[32];
};

// An instrument that erases itself by copying its restore rectangle back
// from the panel's background.
class CDial : public CInstrument {
public:
    explicit CDial(CInstrumentPanel* owner);
    void RestoreBackground() override;
    // Restore rectangle := the given one with a margin of 2 pixels, kept
    // inside the panel bitmap.
    void SetRestoreRect(INT x1, INT y1, INT x2, INT y2);
    void ClearRestoreRect() { m_Restore = RECT{0, 0, 0, 0}; }

    RECT m_Restore;
};

class CNeedleGauge : public CDial {
public:
    explicit CNeedleGauge(CInstrumentPanel* owner) : CDial(owner) {}
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;
    // The needle's angle in angle units for a value, as a double (several
    // turns are possible); the angle at the low value when both limits are
    // equal.
    double AngleFor(double value) const;

    INT m_CentreX = 0;
    INT m_CentreY = 0;
    INT m_Length = 0;
    double m_AngleLow = 0.0;
    double m_Low = 0.0;
    double m_AngleHigh = 0.0;
    double m_High = 0.0;
};

class CCourseIndicator : public CDial {
public:
    explicit CCourseIndicator(CInstrumentPanel* owner) : CDial(owner) {}
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;
    // The receiver of the flight model (0 = NAV1), or null.
    CNavReceiver* Receiver() const;

    INT m_Receiver = 0;
    INT m_CentreX = 0;
    INT m_CentreY = 0;
    INT m_Radius = 0;
    RECT m_Flag{0, 0, 0, 0};
    INT m_GlideSlope = 0;
};

class CHsiIndicator : public CCourseIndicator {
public:
    explicit CHsiIndicator(CInstrumentPanel* owner) : CCourseIndicator(owner) {}
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;

    INT m_RestoreSquare = 1;
};

// The heading tape: resource bitmap 132, one turn across its 256 columns.
class CCompassTape : public CInstrument {
public:
    CCompassTape(CInstrumentPanel* owner, INT x1, INT y1, INT x2, INT y2);
    ~CCompassTape() override;
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;

    HBITMAP m_hStrip;
    HDC m_hStripDc;
    RECT m_Rect;
};

// A card whose ring turns the panel background's own pixels: kind 0 the
// heading card with the heading marker, 1 and 2 the OBS cards of NAV1 and
// NAV2, 3 a heading card.
class CRotatingCard : public CInstrument {
public:
    // The last drawn angle before the first Draw: no real angle has it.
    static constexpr INT kNoAngle = 0x7FFFFFFF;

    CRotatingCard(CInstrumentPanel* owner, INT cx1, INT cy1, INT cx2, INT cy2, INT hx1, INT hy1, INT hx2,
                  INT hy2);
    ~CRotatingCard() override;
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;
    // The card's angle in angle units from the flight model.
    INT CurrentAngle(CFlightModel* model) const;

    INT m_Angle;
    INT m_LastAngle;
    RECT m_Card;
    RECT m_Hub;
    HBITMAP m_hMask;
    BYTE* m_pMask;
    INT m_MaskPitch;
};

class CAttitudeIndicator : public CInstrument {
public:
    explicit CAttitudeIndicator(CInstrumentPanel* owner);
    ~CAttitudeIndicator() override;
    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;

    CSpanBuffer m_Spans;
    INT m_CentreX = 0;
    INT m_CentreY = 0;
    INT m_Radius = 0;
};

// Figure tables: points in figure units (32768 = the drawing's full radius)
// with a command each: 1 add the point; 2 add and fill the polygon; 3 add
// and draw the open polyline; 4 a dot; 5 add and draw the polygon hollow
// with the wide orange pen. Commands 2, 3 and 5 start a new point list. A
// table ends with command 0.
struct FigurePoint {
    INT x;
    INT y;
    INT command;
};

extern const FigurePoint g_NeedleFigure[];
extern const FigurePoint g_TaillessNeedleFigure[];
extern const FigurePoint g_TipTriangleFigure[];
extern const FigurePoint g_AdfArrowFigure[];
extern const FigurePoint g_BearingArrowFigure[];
extern const FigurePoint g_ToFromFigure[];
extern const FigurePoint g_CourseNeedleFigure[];
extern const FigurePoint g_DeviationBarFigure[];
extern const FigurePoint g_HeadingMarkerFigure[];
extern const FigurePoint g_AirplaneFigure[];

// The device point of a figure entry turned by `angle` (angle units) and
// scaled by k pixels per 32768 units around (cx, cy).
POINT FigureToDevice(INT x, INT y, INT co, INT si, INT k, INT cx, INT cy);

// Draws a figure onto the holder's DC; with `white` set, fills and lines
// use the white stock pen and brush.
void DrawFigure(CInstrument* instrument, CWindowDc* dc, double angle, double scale, INT cx, INT cy,
                const FigurePoint* figure, INT offsetX, INT offsetY, INT white);
// Draws a figure into the panel bitmap and shows it on the holder's DC; the
// dial's restore rectangle becomes the drawn region.
void DrawPanelFigure(CDial* instrument, CWindowDc* dc, double angle, double scale, INT cx, INT cy,
                     const FigurePoint* figure, INT offsetX, INT offsetY);

// ((x1 + x2) / 2, (y1 + y2) / 2).
POINT RectCentre(const RECT& rect);
// A double as an int: NaN gives 0, values beyond the range the nearest end.
INT PanelToInt(double value);
