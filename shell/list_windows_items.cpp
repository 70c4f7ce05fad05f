// The rows of the airport, VOR and NDB lists: building them nearest first,
// painting one record with its hits, and what activating a hit does.
#include <algorithm>
#include <cmath>

#include "flight/flight_model.h"
#include "platform/resources.h"
#include "shell/list_windows.h"
#include "shell/radio_tuning.h"
#include "ui/ui_platform.h"
#include "world/atc_station.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// Builds, paints and activates the rows of the airport and navaid lists. BuildList stores pointers
// to the world's records, sorted by distance, with the height each row will need; PaintItem draws
// a record with the same line count and registers its clickable texts as hits. A hit carries a
// kind number that encodes the frequency, ILS or runway end, and Activate decodes it to tune a
// radio or place the aircraft. The kind formulas in PaintItem and Activate must therefore change
// together, as must the line counts in BuildList and PaintItem.
constexpr UINT kAirportsTitle = 5519;
constexpr UINT kVorsTitle = 5520;
constexpr UINT kNdbsTitle = 5521;
constexpr UINT kIdText = 139;
constexpr UINT kNameText = 140;
constexpr UINT kNavaidText = 141;
constexpr UINT kRunwayText = 142;
constexpr UINT kRunwaysText = 5542;
constexpr UINT kRunwaySizeText = 5518;
// Three 12-pixel lines for the ident, the name and the runway heading, plus 3 pixels of space.
constexpr INT kAirportRowBase = 39;
constexpr INT kLine = 12;
constexpr INT kNavaidRowHeight = 36;
constexpr INT kLastFrequencyKind = 7;
constexpr INT kLastIlsKind = 40;
constexpr double kTenDegrees = 3.14159265358979 / 18.0;
constexpr double kPi = 3.14159265358979;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// The seven frequencies of an airport in the list's order, with their kinds
// 1 to 7.
struct AirportFrequency {
    const WCHAR* label;
    float ScnAirport::*field;
};
// The position in this table gives the hit kind, index plus 1, so clearance is 1 and atis is 7.
const AirportFrequency kFrequencies[kLastFrequencyKind] = {
    {u"Autoriz.", &ScnAirport::clearance}, {u"Multicom", &ScnAirport::multicom}, {u"Approx", &ScnAirport::approx},
    {u"Depart", &ScnAirport::depart},      {u"Tower", &ScnAirport::tower},       {u"Ground", &ScnAirport::ground},
    {u"Atis", &ScnAirport::atis},
};

double SquaredDistance(const CWorld* world, INT x, INT z)
{
    const CFlightModel* model = world ? world->m_pUserFlightModel : nullptr;
    // Without an aircraft each record is at distance 0, and the stable sort then leaves the
    // world's order unchanged.
    if (!model)
        return 0.0;
    // Comparing squares gives the same order as comparing distances, without a square root.
    const double dx = model->m_Body.m_Position.x - x, dz = model->m_Body.m_Position.z - z;
    return dx * dx + dz * dz;
}

// Records with x and z, nearest to the user aircraft first; records at the
// same distance keep their world order.
template <class Record>
void SortNearestFirst(const CWorld* world, std::vector<const Record*>& items)
{
    std::stable_sort(items.begin(), items.end(), [world](const Record* a, const Record* b) {
        // The aircraft position is read afresh for each comparison, so it must not change during
        // the sort; OnCreate suspends the simulation first.
        return SquaredDistance(world, a->x, a->z) < SquaredDistance(world, b->x, b->z);
    });
}

const WCHAR* SideLetter(BYTE side, int end)
{
    // The letter swaps with the end, as the right runway seen from one end is the left one from
    // the other: side 1 is R at end 1 and L at end 2. Values other than 1 and 2 give no letter.
    if (side == 1)
        return end == 1 ? u"R" : u"L";
    if (side == 2)
        return end == 1 ? u"L" : u"R";
    return u"";
}

CWString LoadTitle(UINT id)  // a string-table text
{
    CWString title;
    title.LoadString(id);
    return title;
}

// Replaces the list window object in g_pListWindow and opens its window.
template <class T>
T* OpenList(T* list, UINT titleId)
{
    const CWString title = LoadTitle(titleId);
    // The old list goes before the new window is created, so a resume from the old window's
    // OnDestroy cannot follow the Suspend in the new one's OnCreate and undo it.
    delete g_pListWindow;
    // Cleared so that nothing run by Create or the first paint finds the deleted object; the new
    // list is published only at the end, and from then on g_pListWindow owns it.
    g_pListWindow = nullptr;
    list->Create(nullptr, title, WS_VISIBLE, 0, 0, 0, 0, nullptr, 0);
    ShowWindow(list->m_hWnd, SW_MAXIMIZE);
    UpdateWindow(list->m_hWnd);
    g_pListWindow = list;
    return list;
}

ListHit MakeHit(int left, int top, int right, INT kind, int row, float value)
{
    return ListHit{left, top, right, top + kLine, kind, row, value};
}

} // namespace

void CListWindow::PaintIdAndName(HDC dc, int x, int y, const char* ident, const char* name)
{
    CWString text;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
    SelectObject(dc, m_hBoldFont);
    text.FormatId(kIdText, CWString(ident).GetString());
    DrawText(dc, x, y, text);
    // The normal font stays selected on return, with a transparent background; the PaintItem
    // methods draw their next lines relying on both.
    SelectObject(dc, m_hNormalFont);
    text.FormatId(kNameText, CWString(name).GetString());
    DrawText(dc, x, y + kLine, text);
}

CAirportListWindow* CAirportListWindow::Open(CWorld* world)
{
    return OpenList(new CAirportListWindow(world), kAirportsTitle);
}

CVorListWindow::CVorListWindow(CWorld* world) : CNavaidListWindow(world, NAVAID_VOR) {}

CVorListWindow* CVorListWindow::Open(CWorld* world)
{
    return OpenList(new CVorListWindow(world), kVorsTitle);
}

CNdbListWindow::CNdbListWindow(CWorld* world) : CNavaidListWindow(world, NAVAID_NDB) {}

CNdbListWindow* CNdbListWindow::Open(CWorld* world)
{
    return OpenList(new CNdbListWindow(world), kNdbsTitle);
}

INT CAirportListWindow::BuildList()
{
    m_Rows.SetSize(0);
    // Without a world or an airport array the list is simply empty.
    const int n = m_pWorld && m_pWorld->m_pAirports ? m_pWorld->m_nAirports : 0;
    std::vector<const ScnAirport*> items;
    for (int i = 0; i < n; ++i)
        items.push_back(&m_pWorld->m_pAirports[i]);
    SortNearestFirst(m_pWorld, items);
    INT total = 0;
    for (const ScnAirport* a : items) {
        // The count comes from the record, so it is clamped to the size of the runway array;
        // PaintItem applies the same clamp.
        INT lines = std::clamp<INT>(a->runwayCount, 0, SCN_MAX_RUNWAYS);
        for (const AirportFrequency& f : kFrequencies)
            lines += a->*f.field != 0.0f;
        // Two frequencies and one runway make 39 + 12 * 3 = 75 pixels.
        const INT height = kAirportRowBase + kLine * lines;
        // The row points into the world's array and owns nothing, so it is valid only while that
        // array stays in place.
        m_Rows.Add(ListRow{total, height, a});
        total += height;
    }
    return total;
}

void CAirportListWindow::PaintItem(HDC dc, const RECT& row, int i)
{
    const ScnAirport* a = static_cast<const ScnAirport*>(m_Rows[i].item);
    const int x = row.left, y = row.top;
    CWString text;
    PaintIdAndName(dc, x, y, a->ident, a->name);
    int line = y + 2 * kLine;
    for (int k = 0; k < kLastFrequencyKind; ++k) {
        const float frequency = a->*kFrequencies[k].field;
        // An unset frequency takes no line, just as BuildList did not count it.
        if (frequency == 0.0f)
            continue;
        SetTextColor(dc, kBlack);
        DrawText(dc, x + 30, line, kFrequencies[k].label);
        SetTextColor(dc, kBlue);
        text.Format(u"%.2f", static_cast<double>(frequency));
        DrawText(dc, x + 90, line, text);
        // The hit is a fixed 40 pixels wide, whatever the length of the text.
        AddVisibleHit(MakeHit(x + 90, line, x + 130, k + 1, i, frequency));
        line += kLine;
    }
    SetTextColor(dc, kBlack);
    SelectObject(dc, m_hBoldFont);
    DrawText(dc, x, line, LoadTitle(kRunwaysText));
    SelectObject(dc, m_hNormalFont);
    SetTextColor(dc, kBlue);
    line += kLine;
    const int runways = std::clamp<INT>(a->runwayCount, 0, SCN_MAX_RUNWAYS);
    for (int k = 0; k < runways; ++k) {
        const ScnRunway& r = a->runways[k];
        // The opposite end lies 18 further on, half a turn in tens of degrees.
        const int end1 = RunwayNumber(r.heading), end2 = RunwayNumber(r.heading + 18);
        text.FormatId(kRunwayText, end1, SideLetter(r.side, 1));
        DrawText(dc, x + 10, line, text);
        // Runway k gives the kinds 100 + 2k and 101 + 2k, so the second runway has 102 and 103.
        AddVisibleHit(MakeHit(x + 10, line, x + 30, kRunwayEndHit + 2 * k, i, static_cast<float>(end1)));
        if (r.ils1 != 0.0f) {
            text.Format(u"[%.2f]", static_cast<double>(r.ils1));
            DrawText(dc, x + 30, line, text);
            AddVisibleHit(MakeHit(x + 30, line, x + 70, kIlsHit + 2 * k, i, r.ils1));
        }
        text.FormatId(kRunwayText, end2, SideLetter(r.side, 2));
        DrawText(dc, x + 70, line, text);
        AddVisibleHit(MakeHit(x + 70, line, x + 90, kRunwayEndHit + 1 + 2 * k, i, static_cast<float>(end2)));
        if (r.ils2 != 0.0f) {
            text.Format(u"[%.2f]", static_cast<double>(r.ils2));
            DrawText(dc, x + 90, line, text);
            AddVisibleHit(MakeHit(x + 90, line, x + 130, kIlsHit + 1 + 2 * k, i, r.ils2));
        }
        text.FormatId(kRunwaySizeText, r.length, r.width);
        DrawText(dc, x + 130, line, text);
        line += kLine;
    }
}

void CAirportListWindow::Activate(int h)
{
    // The index is not tested here; OnOK and OnKeyDown do that before calling. The copy keeps the
    // hit unchanged if a repaint rebuilds m_Hits.
    const ListHit hit = m_Hits[h];
    const ScnAirport* airport = static_cast<const ScnAirport*>(m_Rows[hit.row].item);
    CFlightModel* model = m_pWorld ? m_pWorld->m_pUserFlightModel : nullptr;
    if (model && hit.kind <= kLastFrequencyKind) {
        model->SetComFrequency(hit.value);
    } else if (hit.kind >= kRunwayEndHit) {
        // Kind 103 gives (103 - 100) >> 1 = 1, the second runway, and its odd value picks
        // direction -1, the far end. m_pWorld needs no test, since without a world there are no
        // rows and so no hits.
        m_pWorld->PlaceOnRunway(airport, (hit.kind - kRunwayEndHit) >> 1, (hit.kind & 1) ? -1 : 1);
    } else if (model && hit.kind >= kIlsHit && hit.kind <= kLastIlsKind) {
        const ScnRunway& r = airport->runways[(hit.kind - kIlsHit) >> 1];
        // The base 11 is odd, so here odd means end 1, the reverse of the runway kinds: 14 gives
        // runway index 1 and ils2. An ILS always goes to the first NAV receiver, without the
        // question asked for a VOR.
        TuneReceiver(m_pWorld, model->m_Nav[0], (hit.kind & 1) ? r.ils1 : r.ils2);
    }
    Close();
}

INT CNavaidListWindow::BuildList()
{
    m_Rows.SetSize(0);
    std::vector<const ScnNavaid*> items;
    const int n = m_pWorld && m_pWorld->m_pNavaids ? m_pWorld->m_nNavaids : 0;
    // VORs and NDBs share one array, so m_nKind picks the records for this list.
    for (int i = 0; i < n; ++i)
        if (m_pWorld->m_pNavaids[i].kind == m_nKind)
            items.push_back(&m_pWorld->m_pNavaids[i]);
    SortNearestFirst(m_pWorld, items);
    INT total = 0;
    for (const ScnNavaid* navaid : items) {
        m_Rows.Add(ListRow{total, kNavaidRowHeight, navaid});
        total += kNavaidRowHeight;
    }
    return total;
}

void CNavaidListWindow::PaintItem(HDC dc, const RECT& row, int i)
{
    const ScnNavaid* navaid = static_cast<const ScnNavaid*>(m_Rows[i].item);
    const int x = row.left, y = row.top;
    CWString text;
    PaintIdAndName(dc, x, y, navaid->ident, navaid->name);
    SetTextColor(dc, kBlue);
    text.FormatId(kNavaidText, static_cast<double>(navaid->frequency), static_cast<double>(navaid->range));
    DrawText(dc, x + 20, y + 2 * kLine, text);
    // The whole frequency and range line is one hit, but its value is the frequency alone.
    AddVisibleHit(MakeHit(x + 20, y + 2 * kLine, x + 160, kNavaidHit, i, navaid->frequency));
}

void CVorListWindow::Activate(int h)
{
    // Taken before the dialog opens, because a repaint of the list while it is up rebuilds m_Hits.
    const float frequency = m_Hits[h].value;
    CNavRadioDlg dialog(this, frequency);
    // Backing out of the question returns to the list, with nothing tuned.
    if (dialog.DoModal() != IDOK)
        return;
    CFlightModel* model = m_pWorld ? m_pWorld->m_pUserFlightModel : nullptr;
    // The range test keeps the initial choice of -1 from being used as an index.
    if (model && dialog.m_nChoice >= 0 && dialog.m_nChoice < 4)
        TuneReceiver(m_pWorld, model->m_Nav[dialog.m_nChoice], frequency);
    Close();
}

void CNdbListWindow::Activate(int h)
{
    CFlightModel* model = m_pWorld ? m_pWorld->m_pUserFlightModel : nullptr;
    // Unlike the other lists, this one does not close itself: Enter tunes the ADF and leaves the
    // list open, while OK tunes and then closes through OnOK.
    if (model)
        TuneReceiver(m_pWorld, model->m_Adf, m_Hits[h].value);
}
