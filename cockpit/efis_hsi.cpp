// The EFIS HSI: the shared compass rose, its transform, the moving map, the
// HSI keys and the display's drawing.
#include <cmath>
#include <cstdint>

#include "cockpit/efis.h"
#include "cockpit/instrument_panel.h"
#include "core/wstring.h"
#include "flight/flight_host.h"
#include "flight/flight_model.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "world/scenery_file.h"
#include "world/world.h"
#include "world/world_host.h"

// Draws a heading-up navigation display in layers: DrawContent clears the bitmap, lays down the
// map, then the rose turned by the heading, then the course needle, the heading marker and the
// bearing arrows. The rose is a display list in pixel coordinates shared between displays, so it
// has to be emptied before a mode change can rebuild it with another centre and radius. Map
// symbols and rose points go through the same scaled integer rotation. Keys collect in
// g_PendingKeys and are used up by the next drawing before anything is painted.
std::vector<RoseEntry> CompassRoseList;

namespace {

constexpr double kTurn = 6.2831854;
constexpr double kRoseStep = 0.17453292777777776;  // 10 degrees
constexpr UINT kCentred = 37;                      // DT_CENTER | DT_VCENTER | DT_SINGLELINE
constexpr INT kMapReach = 100;                     // shifted units either way

// HSI keys noted since the last drawing: bit 0 zoom in, 1 mode, 2 zoom out.
unsigned g_PendingKeys = 0;

// Action 44 gives 1, 45 gives 2 and 46 gives 4; a lower action would make the shift count
// negative.
unsigned KeyBit(int action)
{
    return 1u << (action - kHsiZoomInAction);
}

RoseEntry Entry(double x, double y, INT radius, INT command)
{
    // Zeroes the text too, so a label of up to three characters copied in later still ends in a
    // null.
    RoseEntry e{};
    e.x = static_cast<INT>(x);
    e.y = static_cast<INT>(y);
    e.radius = radius;
    e.command = command;
    return e;
}

// A map symbol's screen point, or false when it lies beyond the zoom's
// reach or outside the display.
bool MapPoint(const RoseTransform& rotation, double ax, double az, INT px, INT pz, INT shift, INT cx, INT cy,
              INT w, INT h, POINT& out)
{
    // Own position minus the symbol's, in 64 bits so that coordinates far apart cannot overflow.
    // At shift 19 one pixel stands for 524288 units.
    const int64_t dx = (static_cast<int64_t>(PanelToInt(ax)) - px) >> shift;
    const int64_t dy = (static_cast<int64_t>(PanelToInt(az)) - pz) >> shift;
    if (dx < -kMapReach || dx > kMapReach || dy < -kMapReach || dy > kMapReach)
        return false;
    const POINT r = ApplyRoseTransform(rotation, static_cast<INT>(dx), static_cast<INT>(dy));
    // The difference was taken backwards, so the turned vector is subtracted from the centre: at
    // heading 0, dx = -50 lands 50 pixels to the right and dy = -50 lands 50 pixels above.
    out = POINT{cx - r.x, cy - r.y};
    return out.x > 0 && out.x < w && out.y > 0 && out.y < h;
}

void MapLabel(HDC hdc, const char* ident, int size, POINT p)
{
    char name[17] = {};
    // The copy stops at the field's size, at 16 characters or at a null, whichever comes first, so
    // a full field without a terminator is not overrun; the zeroed array ends the string.
    for (int i = 0; i < size && i < 16 && ident[i]; ++i)
        name[i] = ident[i];
    const CWString text(name);
    ExtTextOutW(hdc, p.x + 4, p.y - 2, 0, nullptr, text, static_cast<UINT>(text.GetLength()), nullptr);
}

} // namespace

void FreeCompassRose()
{
    CompassRoseList.clear();
}

void NoteEfisKeys(const WORD* pressed)
{
    if (!pressed)
        return;
    for (int action = kHsiZoomInAction; action <= kHsiZoomOutAction; ++action) {
        // The array is indexed by action number, so it needs at least 47 entries.
        if (pressed[action])
            g_PendingKeys |= KeyBit(action);
    }
}

void MakeRoseTransform(RoseTransform& t, double angle, INT cx, INT cy)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // At heading 90 degrees the rose's north, which lies at +y in the list, goes to the left of
    // the centre and its east goes to the top.
    t.m[0] = static_cast<INT>(c * 1024.0);
    t.m[1] = static_cast<INT>(s * -1024.0);
    t.m[2] = static_cast<INT>(s * -1024.0);
    t.m[3] = static_cast<INT>(c * -1024.0);
    t.cx = cx;
    t.cy = cy;
}

POINT ApplyRoseTransform(const RoseTransform& t, INT x, INT y)
{
    // The products are 64-bit, and >> 10 takes the 1024 scale out again. With centre (100, 100)
    // and heading 0, the point (100, 170) has dy = 70, which becomes -70, so it is drawn at (100,
    // 30).
    const int64_t dx = static_cast<int64_t>(x) - t.cx;
    const int64_t dy = static_cast<int64_t>(y) - t.cy;
    return POINT{static_cast<INT>(t.cx + ((dy * t.m[1]) >> 10) + ((dx * t.m[0]) >> 10)),
                 static_cast<INT>(t.cy + ((dy * t.m[3]) >> 10) + ((dx * t.m[2]) >> 10))};
}

void DrawRoseEntry(const RoseEntry& e, const RoseTransform& t, CWindowDc* dc)
{
    HDC hdc = dc->hdc;
    const POINT p = ApplyRoseTransform(t, e.x, e.y);
    switch (e.command) {
    case 1:
        MoveToEx(hdc, p.x, p.y, nullptr);
        break;
    case 2:
        LineTo(hdc, p.x, p.y);
        break;
    case 3: {
        // Only the label's middle is turned; the text stays upright in a 40 by 20 box around it.
        RECT r{p.x - 20, p.y - 10, p.x + 20, p.y + 10};
        DrawTextW(hdc, e.text, -1, &r, kCentred);
        break;
    }
    case 4:
        // The circle is centred on the point the rose turns about, so it needs no transform.
        Ellipse(hdc, e.x - e.radius, e.y - e.radius, e.x + e.radius, e.y + e.radius);
        break;
    default:
        break;
    }
}

CEfisHSI::~CEfisHSI()
{
    DeleteSubInstruments();
}

void CEfisHSI::DeleteSubInstruments()
{
    delete m_pHsi;
    m_pHsi = nullptr;
    delete m_pNav2Pointer;
    m_pNav2Pointer = nullptr;
}

void CEfisHSI::BuildCompassRose(INT mode)
{
    const INT w = Width();
    const INT h = Height();
    m_Mode = mode;
    if (mode) {
        m_CentreX = w / 2;
        m_CentreY = h / 2;
        // The shorter side decides: 200 by 160 gives a radius of 70 around (100, 80).
        m_Radius = (w / 2 - 10 < h / 2 - 10 ? w : h) / 2 - 10;
    } else {
        m_CentreX = w / 2;
        // The centre lies near the bottom edge, so mainly the upper half of the rose shows: a
        // height of 160 puts it at row 155 with radius 150, and the top of the circle at row 5.
        m_CentreY = h - 5;
        m_Radius = h - 10;
    }
    // The centre and radius are set even when the list is already filled, as this display's map
    // and pointers use them.
    if (!CompassRoseList.empty())
        return;
    const double r = m_Radius;
    const double cx = m_CentreX;
    const double cy = m_CentreY;
    CompassRoseList.reserve(kCompassRoseMax);
    int i = 0;
    for (double a = 0.0; a < kTurn; a += kRoseStep, i += 2) {
        // i counts entries, two to a tick, so i % 6 is 0 at every third tick: 5 pixels long at 0,
        // 30 and 60 degrees and so on, 2 pixels in between.
        const double inner = i % 6 == 0 ? r - 5.0 : r - 2.0;
        CompassRoseList.push_back(Entry(cx + r * std::sin(a), cy + r * std::cos(a), 0, 1));
        CompassRoseList.push_back(Entry(cx + inner * std::sin(a), cy + inner * std::cos(a), 0, 2));
    }
    CompassRoseList.push_back(Entry(cx, cy, m_Radius, 4));
    for (int k = 0; k <= 33; k += 3) {
        const double a = k * kRoseStep;
        RoseEntry e = Entry(cx + (r - 15.0) * std::sin(a), cy + (r - 15.0) * std::cos(a), 0, 3);
        // k counts tens of degrees: 3 is labelled "3" at 30 degrees, and 9 becomes "E" at 90.
        const WCHAR* compass = k == 0 ? u"N" : k == 9 ? u"E" : k == 18 ? u"S" : k == 27 ? u"W" : nullptr;
        CWString label;
        if (compass)
            label = compass;
        else
            label.Format(u"%d", k);
        for (int n = 0; n < 3 && n < label.GetLength(); ++n)
            e.text[n] = static_cast<const WCHAR*>(label)[n];
        CompassRoseList.push_back(e);
    }
    CompassRoseList.push_back(Entry(0, 0, 0, 0));
}

void CEfisHSI::CreateSubInstruments(CInstrumentPanel* panel)
{
    // Comes first, because the objects below take copies of the centre and radius and do not
    // follow later changes.
    BuildCompassRose(m_Mode);
    DeleteSubInstruments();
    m_pHsi = new CHsiIndicator(panel);
    m_pHsi->m_GlideSlope = 1;
    m_pHsi->m_CentreX = m_CentreX;
    m_pHsi->m_CentreY = m_CentreY;
    m_pHsi->m_Radius = m_Radius;
    m_pHsi->m_Receiver = 0;
    m_pHsi->m_RestoreSquare = 0;
    // DrawContent reads only the centre and length of this object, for both the NAV2 and the ADF
    // arrow.
    m_pNav2Pointer = new CNeedleGauge(panel);
    m_pNav2Pointer->m_Kind = 9;
    m_pNav2Pointer->m_CentreX = m_CentreX;
    m_pNav2Pointer->m_CentreY = m_CentreY;
    m_pNav2Pointer->m_Length = m_Radius;
}

void CEfisHSI::ToggleMode(CInstrumentPanel* panel)
{
    m_Mode = !m_Mode;
    // Must come before CreateSubInstruments, where BuildCompassRose would otherwise keep the old
    // mode's points.
    FreeCompassRose();
    DeleteSubInstruments();
    CreateSubInstruments(panel);
}

void CEfisHSI::TakeKeys(CInstrumentPanel* panel)
{
    const WORD* pressed = GetFlightHost().pressedKeys();
    auto down = [pressed](int action) {
        return (g_PendingKeys & KeyBit(action)) != 0 || (pressed && pressed[action]);
    };
    DWORD t0 = 0;
    auto take = [&](int action) {
        // t0 starts at 0, so the first key found down passes; after that it holds the current
        // time, and keys tried within 200 ms are refused.
        if (!down(action) || GetTickCount() - t0 <= 200)
            return false;
        t0 = GetTickCount();
        return true;
    };
    // take runs before the limit test, so zooming in at the limit of 15 still uses up this
    // drawing's turn.
    if (take(kHsiZoomInAction) && m_ZoomShift > kMinZoom)
        --m_ZoomShift;
    if (take(kHsiZoomOutAction) && m_ZoomShift < kMaxZoom)
        ++m_ZoomShift;
    if (take(kHsiModeAction))
        ToggleMode(panel);
    // Keys that were refused are dropped as well, not kept for the next drawing.
    g_PendingKeys = 0;
}

void CEfisHSI::DrawMap(CWindowDc* dc)
{
    const CWorld* world = GetWorldHost().currentWorld();
    CFlightModel* model = GetFlightModel();
    if (!world || !model)
        return;
    HDC hdc = dc->hdc;
    const INT w = Width();
    const INT h = Height();
    const double ax = model->m_Body.m_Position.x;
    const double az = model->m_Body.m_Position.z;
    RoseTransform rotation;
    // Turned about the origin, since MapPoint passes differences and applies the centre itself.
    MakeRoseTransform(rotation, model->GetHeading(), 0, 0);
    POINT p;
    for (INT i = 0; world->m_pNavaids && i < world->m_nNavaids; ++i) {
        const ScnNavaid& n = world->m_pNavaids[i];
        if (!MapPoint(rotation, ax, az, n.x, n.z, m_ZoomShift, m_CentreX, m_CentreY, w, h, p))
            continue;
        // The symbols rely on the white pen and hollow brush selected by DrawContent. The airport
        // loop switches both to orange, so it has to come after this one.
        if (n.kind == NAVAID_VOR) {
            Rectangle(hdc, p.x - 3, p.y - 3, p.x + 3, p.y + 3);
            SetTextColor(hdc, RGB(0, 128, 255));
        } else if (n.kind == NAVAID_NDB) {
            Ellipse(hdc, p.x - 4, p.y - 4, p.x + 4, p.y + 4);
            Ellipse(hdc, p.x - 2, p.y - 2, p.x + 2, p.y + 2);
            SetTextColor(hdc, RGB(0, 255, 0));
        } else {
            continue;
        }
        MapLabel(hdc, n.ident, sizeof n.ident, p);
    }
    for (INT i = 0; world->m_pAirports && i < world->m_nAirports; ++i) {
        const ScnAirport& a = world->m_pAirports[i];
        if (!MapPoint(rotation, ax, az, a.x, a.z, m_ZoomShift, m_CentreX, m_CentreY, w, h, p))
            continue;
        SelectObject(hdc, g_PanelOrangePen);
        SelectObject(hdc, g_PanelOrangeBrush);
        Ellipse(hdc, p.x - 3, p.y - 3, p.x + 3, p.y + 3);
        MapLabel(hdc, a.ident, sizeof a.ident, p);
    }
}

void CEfisHSI::DrawContent(CInstrumentPanel* panel, CWindowDc* dc)
{
    CFlightModel* model = GetFlightModel();
    HDC hdc = dc->hdc;
    if (CompassRoseList.empty())
        BuildCompassRose(0);
    // When another display has already filled the list, this is what gives a new one its centre
    // and radius.
    if (!m_pHsi)
        CreateSubInstruments(panel);
    TakeKeys(panel);

    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, Width(), Height());
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SelectObject(hdc, g_PanelSmallFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    DrawMap(dc);

    const double heading = model->GetHeading();
    // DrawMap can leave the orange pen and brush selected, and a solid brush would fill the rose's
    // circle over the map.
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RoseTransform t;
    MakeRoseTransform(t, heading, m_CentreX, m_CentreY);
    SetTextColor(hdc, RGB(255, 255, 255));
    for (const RoseEntry& e : CompassRoseList) {
        if (static_cast<int16_t>(e.command) == 0)
            break;
        DrawRoseEntry(e, t, dc);
    }
    m_pHsi->Draw(panel, dc);
    // The marker's angle is taken a quarter turn lower than the arrows': on the selected heading
    // it is -90 degrees, where an arrow dead ahead gets 0.
    DrawFigure(this, dc, (model->m_SelectedHeading - 1.57079635 - heading) * kRadiansToAngle, m_Radius, m_CentreX,
               m_CentreY, g_HeadingMarkerFigure, 0, 0, 1);
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SelectObject(hdc, g_PanelOrangePen);
    // Relative to the nose: a bearing of 90 degrees on a heading of 60 gives 30.
    DrawFigure(this, dc, (model->m_Nav[1].Bearing(model) - heading) * kRadiansToAngle, m_pNav2Pointer->m_Length,
               m_pNav2Pointer->m_CentreX, m_pNav2Pointer->m_CentreY, g_BearingArrowFigure, 0, 0, 0);
    SelectObject(hdc, g_PanelBluePen);
    DrawFigure(this, dc, (model->m_Adf.Bearing(model) - heading) * kRadiansToAngle, m_pNav2Pointer->m_Length,
               m_pNav2Pointer->m_CentreX, m_pNav2Pointer->m_CentreY, g_AdfArrowFigure, 0, 0, 0);
}
