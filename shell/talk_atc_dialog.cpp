// The Talk-to-ATC dialog.
#include "shell/talk_atc_dialog.h"

#include <algorithm>
#include <vector>

#include "flight/flight_model.h"
#include "platform/controls.h"
#include "ui/softkeys.h"
#include "world/atc_station.h"
#include "world/scenery_file.h"
#include "world/world.h"

namespace {

// Codes whose from-airport is the airport the aircraft is at.
bool IsLocalRequest(INT code)
{
    return code == 8 || code == 24 || code == 25;
}

} // namespace

int CompareStationDistance(const ScnAirport* a, const ScnAirport* b, double x, double z)
{
    const double ax = a->x - x, az = a->z - z, bx = b->x - x, bz = b->z - z;
    // Squares sort like the distances themselves, so no root is needed: offsets (3, 4) give 25 and
    // come before (6, 0) with 36. Height plays no part.
    const double da = ax * ax + az * az, db = bx * bx + bz * bz;
    return da < db ? -1 : da > db ? 1 : 0;
}

CTalkAtcDlg::CTalkAtcDlg(CWindow* owner, CWorld* world)
    : CDialogWindow(kTalkAtcTemplate, owner), m_nStage(0), m_pStation(nullptr), m_nCode(0), m_pWorld(world)
{
}

CTalkAtcDlg::~CTalkAtcDlg()
{
    // The list is a child of the dialog, gone with it.
    m_List.m_hWnd = nullptr;
}

void CTalkAtcDlg::DoDataExchange(CDialogExchange*)
{
    m_List.m_hWnd = GetDlgItem(m_hWnd, kTalkAtcList);
}

BOOL CTalkAtcDlg::OnInitDialog()
{
    CFlightModel* model = m_pWorld ? m_pWorld->m_pUserFlightModel : nullptr;
    // The station is looked up afresh here, not passed in by the caller; a null result closes the
    // dialog below before any list is filled.
    m_pStation = model ? FindStationByFrequency(static_cast<float>(model->m_ComFrequency)) : nullptr;
    CDialogWindow::OnInitDialog();
    UpdateData(0);
    CreateMenuBar(this, kOkViewMenuBar);
    m_nStage = 0;
    if (!m_pStation) {
        EndDialog(0);
        return 1;
    }
    CIntArray codes;
    CWStringArray texts;
    m_pStation->BuildRequestMenu(codes, texts);
    HWND list = m_List.m_hWnd;
    for (int i = 0; i < codes.GetSize(); ++i) {
        const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].GetString()));
        // The code is attached to the index LB_ADDSTRING returned, not to i, so it stays with its
        // text wherever the list box placed the row. Accept reads it back from there.
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), codes[i]);
    }
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    return 1;
}

void CTalkAtcDlg::OnOK()
{
    // LB_GETCURSEL is negative when nothing is selected, as in an airport list without airports;
    // the dialog then closes and no message is queued.
    if (SendMessageW(m_List.m_hWnd, LB_GETCURSEL, 0, 0) < 0) {
        EndDialog(1);
        return;
    }
    Accept();
}

void CTalkAtcDlg::Queue(ScnAirport* from, ScnAirport* destination, INT kind)
{
    // The message is allocated here and handed to the station's queue; the dialog does not free
    // it. m_pStation must not be null, which Accept checks before its calls.
    m_pStation->QueueMessage(
        new CAtcMessage{from, m_pStation, m_pWorld ? m_pWorld->m_pUserObject : nullptr, destination, kind, 1});
}

// Takes one or two passes. In stage 0 the row's item data is the request code: code 0 swaps the
// rows for airports and keeps the dialog open, while other codes are queued at once. The second
// pass, in stage 1, queues the kept code 0 with the chosen destination.
void CTalkAtcDlg::Accept()
{
    CFlightModel* model = m_pWorld ? m_pWorld->m_pUserFlightModel : nullptr;
    const LRESULT selected = SendMessageW(m_List.m_hWnd, LB_GETCURSEL, 0, 0);
    if (!model || !m_pStation || selected < 0) {
        EndDialog(0);
        return;
    }
    if (m_nStage == 1) {
        // The row number indexes m_Airports directly, so the list box must keep the order in which
        // FillStationList adds its rows.
        if (selected >= m_Airports.GetSize()) {
            EndDialog(0);
            return;
        }
        ScnAirport* destination = static_cast<ScnAirport*>(m_Airports[(int)selected]);
        // Kept in the flight model, so requests made in a later dialog find this destination in
        // slot 0.
        model->m_pAtcAirports[0] = destination;
        Queue(model->m_pAtcAirports[1], destination, m_nCode);
        EndDialog(0);
        return;
    }
    m_nCode = static_cast<INT>(SendMessageW(m_List.m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
    ScnAirport* destination = model->m_pAtcAirports[0];
    if (m_nCode == 0) {
        SendMessageW(m_List.m_hWnd, LB_RESETCONTENT, 0, 0);
        FillStationList();
        if (m_Airports.GetSize() > 0) {
            model->m_pAtcAirports[1] = static_cast<ScnAirport*>(m_Airports[0]);
            SendMessageW(m_List.m_hWnd, LB_SETCURSEL, 0, 0);
        }
        return;
    }
    // Codes 9 and 10 need a destination chosen earlier; without one, kind 23 is queued with no
    // airports instead.
    if ((m_nCode == 9 || m_nCode == 10) && !destination) {
        Queue(nullptr, nullptr, 23);
        EndDialog(0);
        return;
    }
    // Requests that are not local send the destination as both airports, and both are null if none
    // was chosen.
    ScnAirport* from = destination;
    if (IsLocalRequest(m_nCode)) {
        // Nothing sets the third word: the airport the aircraft is at is
        // the nearest one.
        from = model->m_pAtcAirports[2] ? model->m_pAtcAirports[2] : m_pWorld->FindNearestAirport();
    }
    Queue(from, destination, m_nCode);
    EndDialog(0);
}

void CTalkAtcDlg::FillStationList()
{
    m_nStage = 1;
    if (!m_pWorld)
        return;
    std::vector<ScnAirport*> airports;
    for (int i = 0; i < m_pWorld->m_nAirports; ++i)
        airports.push_back(&m_pWorld->m_pAirports[i]);
    // Without a user model, distances are measured from the world's origin.
    double x = 0.0, z = 0.0;
    if (CFlightModel* model = m_pWorld->m_pUserFlightModel) {
        x = model->m_Body.m_Position.x;
        z = model->m_Body.m_Position.z;
    }
    // The stable sort keeps airports at equal distance in scenery order. Accept relies on the
    // first entry being the nearest and stores it in slot 1 as the from-airport.
    std::stable_sort(airports.begin(), airports.end(), [x, z](const ScnAirport* a, const ScnAirport* b) {
        return CompareStationDistance(a, b, x, z) < 0;
    });
    for (ScnAirport* airport : airports) {
        // The entries point into the world's own airport array and are not owned by the dialog.
        m_Airports.Add(airport);
        CWString entry;
        entry.Format(u"%s %s", AirportIdent(airport).GetString(), AirportName(airport).GetString());
        SendMessageW(m_List.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    }
}
