// The panel's controls: knobs turned by dragging the stylus (course
// selectors, NAV, ADF and COM frequencies, the selected heading and the
// autopilot's altitude), readouts, key buttons that press a key action and
// light up with its state, and the turn coordinator's balance ball. The kind
// (0 to 11) selects what a control binds and how it behaves:
//
//   0, 1  NAV1 / NAV2 selected course        8   selected heading
//   2, 3  NAV1 / NAV2 frequency, readout      9   autopilot altitude, readout
//   4     ADF frequency, readout              10  selected heading in degrees, readout
//   5     key button with its lamp            11  COM frequency, readout
//   6     balance ball                        7   DME readout
//
// A drag's delta is (x - down x) + (y - down y): right or down increases.
// The EFIS displays (types 14 to 18) derive from it.
#pragma once

#include "cockpit/instruments.h"

class CNavReceiver;

class CPanelControl : public CInstrument {
public:
    CPanelControl();
    CPanelControl(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT sx1, INT sy1, INT sx2, INT sy2,
                  INT kind, SHORT action);

    // Stores the owner and the rectangle and sets the kind to the type.
    virtual void Init(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT type);

    void Draw(CInstrumentPanel* panel, CWindowDc* dc) override;
    // Captures the stylus inside the rectangle (edges included): stores the
    // bound value, or presses a key button's action with a click.
    INT PointerDown(INT x, INT y) override;
    // Releases a key button's held flag.
    void PointerUp(INT x, INT y) override;
    // Applies the drag of the kind, then redraws the control at once.
    void PointerDrag(INT x, INT y) override;
    INT NeedsRedraw() override { return 1; }
    INT IsInteractive() override { return 1; }
    RECT GetTouchRect() const override { return m_Rect; }

    // The knobs' arithmetic, without a panel. A frequency knob (whole
    // megahertz between lo and hi, or the fraction in 0.05 steps from the
    // right half); the ADF knob (190 to 1600 kHz).
    static double TuneFrequency(double start, INT delta, BOOL fraction, INT lo, INT hi);
    static double TuneAdf(double start, INT delta);

    RECT m_Rect;
    RECT m_Source;
    double m_StartValue;
    SHORT m_Action;
    POINT m_Down;
    POINT m_Current;

private:
    void ApplyDrag(CFlightModel* model, INT delta);
    void DrawReadout(CInstrumentPanel* panel, CWindowDc* dc, CFlightModel* model);
    void DrawKeyButton(CInstrumentPanel* panel, CWindowDc* dc, CFlightModel* model);
    void DrawBalanceBall(CInstrumentPanel* panel, CWindowDc* dc, CFlightModel* model);
    // Whether a key button's lamp is lit.
    BOOL IsLit(CFlightModel* model) const;
};

// Tunes a receiver to a frequency among the current world's navaids.
void TuneFromWorld(CNavReceiver& receiver, double frequency);
