// The panel controls: capturing the stylus, the knobs' drags, the key
// buttons' press and release, and drawing readouts, lamps and the ball.
#include "cockpit/panel_controls.h"

#include <algorithm>
#include <cmath>

#include "cockpit/efis.h"
#include "cockpit/instrument_panel.h"
#include "core/wstring.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "platform/gdi.h"
#include "world/sim_view.h"
#include "world/world_host.h"
#include "world/world_navaids.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577866666166;
constexpr double kRadiansPerDegree = 0.01745329277777778;
constexpr UINT kCentred = 37;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE

// The receiver a kind binds, or null.
CNavReceiver* ReceiverOf(CFlightModel* model, INT kind)
{
    // Kinds 0 and 1 use the same two receivers as 2 and 3. Callers use the result without a null
    // test, so they may pass only kinds 0 to 4.
    switch (kind) {
    case 0:
    case 2:
        return &model->m_Nav[0];
    case 1:
    case 3:
        return &model->m_Nav[1];
    case 4:
        return &model->m_Adf;
    default:
        return nullptr;
    }
}

void SetKey(WORD* flags, SHORT action, WORD value)
{
    if (flags && action >= 0)
        flags[action] = value;
}

} // namespace

void TuneFromWorld(CNavReceiver& receiver, double frequency)
{
    // navaids lives only until the return, so the receiver must not keep its address.
    const CWorldNavaids navaids(GetWorldHost().currentWorld());
    receiver.Tune(frequency, &navaids);
}

CPanelControl::CPanelControl()
    : m_Rect{0, 0, 0, 0}, m_Source{0, 0, 0, 0}, m_StartValue(0.0), m_Action(0), m_Down{0, 0}, m_Current{0, 0}
{
}

CPanelControl::CPanelControl(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT sx1, INT sy1, INT sx2,
                             INT sy2, INT kind, SHORT action)
    : m_Rect{x1, y1, x2, y2}, m_Source{sx1, sy1, sx2, sy2}, m_StartValue(0.0), m_Action(action), m_Down{0, 0},
      m_Current{0, 0}
{
    SetOwner(panel);
    m_Kind = kind;
}

void CPanelControl::Init(CInstrumentPanel* panel, INT x1, INT y1, INT x2, INT y2, INT type)
{
    SetOwner(panel);
    m_Rect = RECT{x1, y1, x2, y2};
    m_Kind = type;
}

// A drag moves either the whole part or the fraction, and neither carries into the other.
double CPanelControl::TuneFrequency(double start, INT delta, BOOL fraction, INT lo, INT hi)
{
    double whole = std::floor(start);
    double part = start - whole;
    // 25 pixels make one step of 0.05. From 110.30 with delta 30, (0.06 + 0.30) x 20 = 7.2 is
    // floored to 7, which gives 110.35.
    if (fraction) {
        // The small epsilon keeps a fraction stored just below its step
        // (121.05 is 121.04999...) on that step.
        part = std::floor((delta * 0.002 + part) * 20.0 + 1e-6) * 0.05;
        part = std::max(0.0, std::min(part, 0.95));
    } else {
        // Ten pixels per unit, rounded down: delta 25 adds 2, while delta -1 already takes 1 off.
        whole = std::floor(delta * 0.1) + whole;
    }
    // Only the whole part is held to the limits, so a range of 108 to 117 reaches up to 117.95.
    whole = std::max(static_cast<double>(lo), std::min(whole, static_cast<double>(hi)));
    return whole + part;
}

double CPanelControl::TuneAdf(double start, INT delta)
{
    // One pixel is one unit: 300 with delta 12 gives 312, and with delta -150 it stops at 190.
    double f = std::floor(delta + start);
    if (f >= 1605.0)
        f = 1600.0;
    if (f <= 190.0)
        f = 190.0;
    return f;
}

INT CPanelControl::PointerDown(INT x, INT y)
{
    m_Down = m_Current = POINT{x, y};
    // Returning 0 lets OnLButtonDown offer the stylus to the next instrument.
    if (x < m_Rect.left || x > m_Rect.right || y < m_Rect.top || y > m_Rect.bottom)
        return 0;
    if (m_Kind > 11)
        return 1;
    CFlightModel* model = GetFlightModel();
    if (!model)
        return 1;
    switch (m_Kind) {
    case 0:
    case 1:
        // ApplyDrag adds the whole distance from the down point to this starting value, not to the
        // last result, so rounding does not build up during a drag.
        m_StartValue = ReceiverOf(model, m_Kind)->m_SelectedCourse;
        break;
    case 2:
    case 3:
    case 4:
        m_StartValue = ReceiverOf(model, m_Kind)->m_Frequency;
        break;
    case 5:
        // The flags are set before NoteEfisKeys is handed the pressed ones. PointerUp clears only
        // the held flag and leaves the pressed one standing.
        SetKey(GetFlightHost().pressedKeys(), m_Action, 1);
        SetKey(GetFlightHost().heldKeys(), m_Action, 1);
        NoteEfisKeys(GetFlightHost().pressedKeys());
        GetFlightHost().playCue(FlightCue::Click);
        break;
    case 8:
        m_StartValue = model->m_SelectedHeading;
        break;
    case 9:
        m_StartValue = model->m_AutoPilot.m_TargetAltitude;
        break;
    case 10:
        // Kind 10 drags in degrees while the model keeps radians, so ApplyDrag converts back; kind
        // 8 drags the same field in radians.
        m_StartValue = model->m_SelectedHeading * kDegreesPerRadian;
        break;
    case 11:
        m_StartValue = model->m_ComFrequency;
        break;
    default:
        break;
    }
    return 1;
}

void CPanelControl::PointerUp(INT, INT)
{
    if (m_Kind == 5)
        SetKey(GetFlightHost().heldKeys(), m_Action, 0);
}

void CPanelControl::ApplyDrag(CFlightModel* model, INT delta)
{
    // 0.05 radians per pixel: a drag of 20 pixels turns a course or heading by 1.0.
    const double step = static_cast<double>(static_cast<float>(delta) * 0.05f);
    // The half in which the stylus went down decides, the right one for the fraction, so crossing
    // the middle during a drag changes nothing.
    const BOOL fraction = m_Down.x >= RectCentre(m_Rect).x;
    switch (m_Kind) {
    case 0:
    case 1:
        ReceiverOf(model, m_Kind)->m_SelectedCourse = m_StartValue + step;
        break;
    case 2:
    case 3:
        TuneFromWorld(*ReceiverOf(model, m_Kind), TuneFrequency(m_StartValue, delta, fraction, 108, 117));
        break;
    case 4:
        TuneFromWorld(model->m_Adf, TuneAdf(m_StartValue, delta));
        break;
    case 8:
        model->m_SelectedHeading = m_StartValue + step;
        break;
    case 9:
        // Steps of 5, never below 0: 350 with delta 12 is 362, times 0.2 is 72.4, floored to 72,
        // which gives 360. The readout shows ten times that, 3600.
        model->m_AutoPilot.m_TargetAltitude = std::max(0.0, std::floor((m_StartValue + delta) * 0.2) * 5.0);
        break;
    case 10:
        // fmod keeps the sign: 10 degrees with delta -20 stores -10 degrees, which DrawReadout
        // shows as 350.
        model->m_SelectedHeading = std::fmod(m_StartValue + delta, 360.0) * kRadiansPerDegree;
        break;
    case 11:
        model->m_ComFrequency = TuneFrequency(m_StartValue, delta, fraction, 118, 136);
        break;
    default:
        break;
    }
}

void CPanelControl::PointerDrag(INT x, INT y)
{
    m_Current = POINT{x, y};
    // Right and down both count up: 10 pixels right and 4 up give a delta of 6.
    if (CFlightModel* model = GetFlightModel())
        ApplyDrag(model, (x - m_Down.x) + (y - m_Down.y));
    if (!m_pOwner || !m_pOwner->m_hWnd)
        return;
    CWindowDc* dc = NewWindowDc(m_pOwner->m_hWnd);
    Draw(m_pOwner, dc);
    FreeWindowDc(dc);
}

void CPanelControl::Draw(CInstrumentPanel* panel, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    if (!model || !dc || !dc->hdc)
        return;
    SelectObject(dc->hdc, g_PanelFont);
    switch (m_Kind) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 9:
    case 10:
    case 11:
        DrawReadout(panel, dc, model);
        break;
    case 5:
        DrawKeyButton(panel, dc, model);
        break;
    case 6:
        DrawBalanceBall(panel, dc, model);
        break;
    default:
        break;
    }
}

void CPanelControl::DrawReadout(CInstrumentPanel*, CWindowDc* dc, CFlightModel* model)
{
    CWString text;
    switch (m_Kind) {
    case 2:
    case 3:
        text.Format(u"%.2f", ReceiverOf(model, m_Kind)->m_Frequency);
        break;
    case 4:
        text.Format(u"%.0f", model->m_Adf.m_Frequency);
        break;
    case 7: {
        const double dme = model->GetDmeDistance();
        // A distance of exactly 0 is shown as no reading.
        if (dme == 0.0)
            text = u"...";
        else
            text.Format(u"%.1fnm", dme);
        break;
    }
    case 9:
        text.Format(u"%.0f", model->m_AutoPilot.m_TargetAltitude * 10.0);
        break;
    case 10: {
        double heading = model->m_SelectedHeading;
        // fmod alone would leave a negative heading negative; the added turn covers headings down
        // to one full turn below zero.
        if (heading < 0.0)
            heading += 6.2831854;
        heading = std::fmod(heading, 6.2831854);
        text.Format(u"%.0f", heading * kDegreesPerRadian);
        break;
    }
    default:
        text.Format(u"%.2f", model->m_ComFrequency);
        break;
    }
    HDC hdc = dc->hdc;
    if (m_Kind == 9 || m_Kind == 10)
        SelectObject(hdc, g_PanelSmallFont);
    SetBkColor(hdc, RGB(0, 0, 0));
    SetTextColor(hdc, RGB(255, 0, 0));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    // The filled black rectangle wipes the old digits before the new ones are drawn.
    Rectangle(hdc, m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
    RECT r = m_Rect;
    DrawStringInRect(&hdc, text, &r, kCentred);
}

BOOL CPanelControl::IsLit(CFlightModel* model) const
{
    const CAutoPilot& ap = model->m_AutoPilot;
    // The sense is reversed for 71, 76 and 79, which light while the gear is not down, the lights
    // are off and the strobes are off. An action without a case lights while its pressed flag is
    // set.
    switch (m_Action) {
    case 65: return model->m_AutopilotEngaged != 0;
    case 69: return model->m_EngineStopped[0] != 0;
    case 71: return !model->IsGearDown();
    case 72: return ap.m_HeadingHold != 0;
    case 74: return ap.m_AltitudeHold != 0;
    case 76: return model->m_Lights == 0;
    case 78: return ap.m_NavigationHold != 0;
    case 79: return model->m_Strobes == 0;
    case 89: return model->m_AudioVariometer != 0;
    default: {
        const WORD* pressed = GetFlightHost().pressedKeys();
        return pressed && m_Action >= 0 && pressed[m_Action] != 0;
    }
    }
}

void CPanelControl::DrawKeyButton(CInstrumentPanel* panel, CWindowDc* dc, CFlightModel* model)
{
    if (!panel || !panel->m_hMemDc)
        return;
    const INT w = m_Rect.right - m_Rect.left;
    const INT h = m_Rect.bottom - m_Rect.top;
    // Lit: the alternate image at the source rectangle; unlit: the panel's
    // own pixels under the button.
    const POINT from = IsLit(model) ? POINT{m_Source.left, m_Source.top} : POINT{m_Rect.left, m_Rect.top};
    BitBlt(dc->hdc, m_Rect.left, m_Rect.top, w, h, panel->m_hMemDc, from.x, from.y, SRCCOPY);
}

void CPanelControl::DrawBalanceBall(CInstrumentPanel* panel, CWindowDc* dc, CFlightModel* model)
{
    if (!panel || !panel->m_hMemDc)
        return;
    float v = static_cast<float>(model->GetSlipIndicator());
    if (!(v == v))
        v = 0.0f;
    v = std::max(-1.0f, std::min(v, 1.0f));
    const INT bw = m_Source.right - m_Source.left;
    const INT bh = m_Source.bottom - m_Source.top;
    const POINT c = RectCentre(m_Rect);
    // The ball travels half its width to either side: 20 wide around c.x = 100, its left edge is
    // at 90 for v = 0, 100 for v = 1 and 80 for v = -1.
    const INT x = static_cast<INT>(static_cast<float>(bw) * v * 0.5f - static_cast<float>(bw / 2) + c.x);
    // The order matters: restore the area, put the ball in, then show both with one copy. Without
    // the restore, earlier balls would stay in the panel bitmap.
    panel->RestoreRect(m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom);
    BitBlt(panel->m_hMemDc, x, c.y - bh / 2, bw, bh, panel->m_hMemDc, m_Source.left, m_Source.top, SRCCOPY);
    BitBlt(dc->hdc, m_Rect.left, m_Rect.top, m_Rect.right - m_Rect.left, m_Rect.bottom - m_Rect.top,
           panel->m_hMemDc, m_Rect.left, m_Rect.top, SRCCOPY);
}
