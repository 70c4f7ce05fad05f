// Needle gauges, the course deviation indicator and the mechanical HSI.
#include <algorithm>

#include "cockpit/instrument_panel.h"
#include "cockpit/instruments.h"
#include "core/fixed.h"
#include "flight/flight_model.h"
#include "flight/nav_receiver.h"
#include "platform/gdi.h"

namespace {

// v held to [lo, hi]; lo wins when the range is empty (a radius below 3).
INT Hold(INT v, INT lo, INT hi)
{
    // std::clamp requires lo <= hi, this nesting does not. With r = 2 the range runs from 1 to -1
    // and the result is 1.
    return std::max(lo, std::min(v, hi));
}

float HoldDeviation(float d)
{
    if (!(d == d))
        return 0.0f;
    return std::max(-0.8f, std::min(d, 0.8f));
}

// The CDI and the HSI draw on dc and not into the panel bitmap, so copying the bitmap's square
// over them wipes the last needles.
void CopySquare(CInstrumentPanel* panel, CWindowDc* dc, INT cx, INT cy, INT r)
{
    if (panel && panel->m_hMemDc && dc && dc->hdc)
        BitBlt(dc->hdc, cx - r, cy - r, 2 * r, 2 * r, panel->m_hMemDc, cx - r, cy - r, SRCCOPY);
}

} // namespace

// Linear between the limits and beyond them: with 0 at angle 0 and 100 at 16384, a value of 50
// gives 8192 and 150 gives 24576. Equal limits would divide by zero.
double CNeedleGauge::AngleFor(double value) const
{
    if (m_High == m_Low)
        return m_AngleLow;
    return m_AngleLow + (m_AngleHigh - m_AngleLow) / (m_High - m_Low) * (value - m_Low);
}

void CNeedleGauge::Draw(CInstrumentPanel*, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    if (!model || !dc)
        return;
    SelectObject(dc->hdc, GetStockObject(WHITE_PEN));
    SelectObject(dc->hdc, GetStockObject(WHITE_BRUSH));
    double value = 0.0;
    const FigurePoint* figure = g_NeedleFigure;
    switch (m_Kind) {
    case 0:
        value = model->GetIndicatedAirspeed();
        break;
    case 1:
        value = model->GetVerticalSpeed();
        break;
    case 2:
        // Kinds 2, 3 and 4 read the same altitude; the figure and each gauge's own limits and
        // angles tell them apart.
        value = model->m_Body.GetAltitudeTenFeet();
        figure = g_TaillessNeedleFigure;
        break;
    case 3:
        value = model->m_Body.GetAltitudeTenFeet();
        break;
    case 4:
        value = model->m_Body.GetAltitudeTenFeet();
        figure = g_TipTriangleFigure;
        break;
    case 5:
        value = model->GetEngineRpm();
        break;
    case 6:
        value = model->m_Adf.Bearing(model) - model->GetHeading();
        break;
    case 7:
        value = model->m_Adf.Bearing(model) - model->GetHeading();
        figure = g_AdfArrowFigure;
        break;
    case 8:
        value = model->m_Nav[0].Bearing(model) - model->GetHeading();
        figure = g_BearingArrowFigure;
        break;
    case 9:
        value = model->m_Nav[1].Bearing(model) - model->GetHeading();
        figure = g_BearingArrowFigure;
        break;
    case 10:
        value = model->GetTurnRate();
        figure = g_AirplaneFigure;
        break;
    case 11:
        value = model->m_AirVerticalSpeed + 8.0;
        break;
    default:
        return;
    }
    // Unlike the CDI and HSI needles, this one goes into the panel bitmap, and the restore
    // rectangle it leaves is what RestoreBackground later copies back.
    DrawPanelFigure(this, dc, AngleFor(value), m_Length, m_CentreX, m_CentreY, figure, 0, 0);
}

// The result points into the flight model, which keeps ownership. An index outside 0 to 3 gives
// null, and Draw then does nothing.
CNavReceiver* CCourseIndicator::Receiver() const
{
    CFlightModel* model = GetFlightModel();
    if (!model || m_Receiver < 0 || m_Receiver >= 4)
        return nullptr;
    return &model->m_Nav[m_Receiver];
}

void CCourseIndicator::Draw(CInstrumentPanel* panel, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    CNavReceiver* nav = Receiver();
    if (!model || !nav || !dc || !dc->hdc)
        return;
    const INT r = m_Radius;
    // A deviation of 0.1 gives d = 0.286, or 14 pixels at a radius of 50; from about 0.28 on, d
    // stays at 0.8.
    const float d = HoldDeviation(static_cast<float>(nav->CourseDeviation(model) * 0.5f) * 5.729577866666166f);
    const INT flag = nav->m_ToFrom;
    HDC hdc = dc->hdc;
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    CopySquare(panel, dc, m_CentreX, m_CentreY, r);

    const INT xOffset = Hold(PanelToInt(r * d), 3 - r, r - 3);
    // The needle is shortened to fit the round dial: at d = 0 it reaches r either way, at d = 0.8
    // and r = 100 only about 30 pixels.
    INT half = static_cast<INT>((static_cast<int64_t>(FixedCos(PanelToInt(d * 8192))) * r) >> 15);
    MoveToEx(hdc, m_CentreX + xOffset, m_CentreY - half, nullptr);
    LineTo(hdc, m_CentreX + xOffset, m_CentreY + half);

    if (m_GlideSlope) {
        const float g = HoldDeviation(static_cast<float>(nav->GlideSlopeDeviation(model) * 14.323944666665415));
        // y grows downwards, so the minus sign puts a positive deviation above the centre.
        const INT yOffset = Hold(PanelToInt(-r * g), 3 - r, r - 3);
        half = static_cast<INT>((static_cast<int64_t>(FixedCos(PanelToInt(g * 8192))) * r) >> 15);
        MoveToEx(hdc, m_CentreX - half, m_CentreY + yOffset, nullptr);
        LineTo(hdc, m_CentreX + half, m_CentreY + yOffset);
    }

    if (panel) {
        // Any m_ToFrom other than 1 and 0, such as the initial -1, picks the third flag bitmap.
        const int which = flag == 1 ? 0 : flag == 0 ? 1 : 2;
        HBITMAP bitmap = panel->m_hFlags[which];
        if (bitmap) {
            HDC temp = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(temp, bitmap);
            BitBlt(hdc, m_Flag.left, m_Flag.top, m_Flag.right - m_Flag.left, m_Flag.bottom - m_Flag.top, temp, 0, 0,
                   SRCCOPY);
            // A bitmap can be in only one DC at a time, so the flag is taken out of temp and stays
            // free for the next Draw.
            SelectObject(temp, old);
            DeleteDC(temp);
        }
    }
    ClearRestoreRect();
}

void CHsiIndicator::Draw(CInstrumentPanel* panel, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    CNavReceiver* nav = Receiver();
    if (!model || !nav || !dc || !dc->hdc)
        return;
    const INT r = m_Radius;
    // With m_RestoreSquare at 0 the old picture is not erased here, so the DC must already have
    // been repainted.
    if (m_RestoreSquare)
        CopySquare(panel, dc, m_CentreX, m_CentreY, r);
    const float a =
        static_cast<float>((nav->m_SelectedCourse - model->GetHeading() + 1.57079635) * kRadiansToAngle);
    const float d = HoldDeviation(static_cast<float>(nav->CourseDeviation(model) * 0.5f) * 5.729577866666166f);
    const INT offset = Hold(PanelToInt(d * r), 3 - r, r - 3);
    // Converts pixels to figure units, which DrawFigure scales back by r: an offset of 25 at r =
    // 100 gives -8192. In figure units the shift turns together with the course needle.
    const INT bar = r != 0 ? PanelToInt(-static_cast<double>(offset) * 32768.0 / r) : 0;
    DrawFigure(this, dc, a, r, m_CentreX, m_CentreY, g_CourseNeedleFigure, 0, 0, 1);
    // 1 draws the arrow at the course's angle, 0 turns it by a further half turn, and other values
    // draw none.
    if (nav->m_ToFrom == 1)
        DrawFigure(this, dc, a, r, m_CentreX, m_CentreY, g_ToFromFigure, 0, 0, 1);
    else if (nav->m_ToFrom == 0)
        DrawFigure(this, dc, a + 16384.0, r, m_CentreX, m_CentreY, g_ToFromFigure, 0, 0, 1);
    DrawFigure(this, dc, a, r, m_CentreX, m_CentreY, g_DeviationBarFigure, 0, bar, 1);
    ClearRestoreRect();
    if (m_GlideSlope) {
        const float g = HoldDeviation(static_cast<float>(nav->GlideSlopeDeviation(model) * 14.323944666665415));
        const INT y = m_CentreY + Hold(PanelToInt(-r * g), 3 - r, r - 3);
        SelectObject(dc->hdc, GetStockObject(WHITE_PEN));
        SelectObject(dc->hdc, GetStockObject(WHITE_BRUSH));
        const POINT tri[3] = {{m_CentreX - 14, y - 2}, {m_CentreX - 14, y + 2}, {m_CentreX - 17, y}};
        Polygon(dc->hdc, tri, 3);
    }
}
