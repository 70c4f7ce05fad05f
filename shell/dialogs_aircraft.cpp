// Select aircraft, its turning preview, and Select scenery.
#include <cstring>

#include "core/datafile.h"
#include "core/fixed.h"
#include "flight/air_file.h"
#include "flight/flight_model.h"
#include "platform/msgbox.h"
#include "platform/wstr.h"
#include "render/mesh.h"
#include "render/model.h"
#include "render/palette.h"
#include "platform/resources.h"
#include "ui/ui_platform.h"
#include "shell/dialogs.h"
#include "shell/file_checks.h"
#include "shell/main_window.h"
#include "ui/softkeys.h"
#include "world/world.h"

namespace {

// Header offsets of the aircraft file: the model name and the description.
constexpr int kAirModelName = 628;
// The name may fill all 64 bytes with no terminator, which is why the reader's buffer is one byte
// longer.
constexpr int kAirModelNameSize = 64;
constexpr int kAirDescription = 852;

// Where the preview is drawn in the dialog and how far the model stands.
constexpr int kPreviewOrigin = 7;
constexpr INT kPreviewDistance = 4500;
constexpr UINT kPreviewTurnMs = 100;
constexpr INT kPreviewTurnStep = 100;
// Aircraft names are shown upper-cased in a buffer of this size.
constexpr int kListNameUnits = 64;

// Dots and the wheel and propeller parts (codes 210 to 220) are not drawn
// in the preview.
int PreviewPartFilter(CMesh*, int, INT*, void*, CMeshPart** part)
{
    const CMeshPart* drawn = *part;
    if (drawn->m_nType == MESH_PART_DOT)
        return 0;
    // Both ends belong to the range: 210 and 220 are left out, while 209 and 221 are drawn.
    if (drawn->m_nJointId >= 210 && drawn->m_nJointId <= 220)
        return 0;
    return 1;
}

// The index of the list entry whose name equals `name` without regard to
// case, or -1.
int FindName(const CWStringArray& names, const WCHAR* name)
{
    // The result is a position in `names`, not in a list box. The first match wins when two names
    // differ only in case.
    for (int i = 0; i < names.GetSize(); ++i)
        if (SameFileName(names[i], name))
            return i;
    return -1;
}

// Null while there is no main window, so callers test the result before using it.
CWorld* CurrentWorld()
{
    return g_pMainWindow ? g_pMainWindow->m_View.GetWorld() : nullptr;
}

} // namespace

bool SameFileName(const WCHAR* a, const WCHAR* b)
{
    // A null name counts as an empty one: null equals "", and differs from any name with
    // characters in it.
    return _wcsicmp(a ? a : u"", b ? b : u"") == 0;
}

void ShowFileProblem(HWND owner, const WCHAR* path, const WCHAR* why)
{
    CWString text;
    text.Format(u"%s: %s", path, why);
    MessageBoxW(owner, text, u"Aerivo", MB_ICONHAND);
}

LRESULT CSelectAircraftDlg::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message still goes on to DefaultProc after the preview has closed.
    if (message == WM_COMMAND && LOWORD(wParam) == kViewCommand)
        OnView();
    return DefaultProc(hwnd, message, wParam, lParam);
}

void CSelectAircraftDlg::DoDataExchange(CDialogExchange*)
{
    // Binds the list control whatever the direction of the exchange. It needs the dialog's window
    // to exist and must run before m_List is used, hence the early UpdateData(0) in OnInitDialog.
    m_List.m_hWnd = GetDlgItem(m_hWnd, kAircraftList);
}

BOOL CSelectAircraftDlg::OnInitDialog()
{
    InitDialogFullScreen(this);
    UpdateData(0);
    OverrideBackKey(this);
    CreateMenuBar(this, kOkViewMenuBar);
    CWorld* world = CurrentWorld();
    const CFlightModel* model = world ? world->m_pUserFlightModel : nullptr;
    // With no world or no user aircraft this stays -1, which matches no entry, and the list opens
    // without a selection.
    const int current = model ? FindName(g_AircraftNames, model->m_Name) : -1;
    for (int i = 0; i < g_AircraftNames.GetSize(); ++i) {
        // The upper-casing works in place, so it is done on a copy and g_AircraftNames keeps its
        // spelling. The zeroed buffer takes at most 63 characters, which leaves the last unit as
        // terminator.
        WCHAR shown[kListNameUnits] = {};
        const WCHAR* name = g_AircraftNames[i];
        for (int k = 0; k < kListNameUnits - 1 && name[k]; ++k)
            shown[k] = name[k];
        _wcsupr(shown);
        const LRESULT item = SendMessageW(m_List.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown));
        // A sorting list box may put the entry at a position other than i, so the index into
        // g_AircraftNames travels as item data and GetSelectedName reads it back.
        SendMessageW(m_List.m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(item), i);
        if (i == current)
            SendMessageW(m_List.m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    SetFocus(m_List.m_hWnd);
    return 1;
}

BOOL CSelectAircraftDlg::GetSelectedName(CWString& name)
{
    const LRESULT item = SendMessageW(m_List.m_hWnd, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when nothing is selected. On a 0 return `name` is left
    // as it was.
    if (item < 0)
        return 0;
    const LRESULT index = SendMessageW(m_List.m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    // Guards the array access against a failed LB_GETITEMDATA, which returns -1, and against an
    // index past the end.
    if (index < 0 || index >= g_AircraftNames.GetSize())
        return 0;
    name = g_AircraftNames[static_cast<int>(index)];
    return 1;
}

void CSelectAircraftDlg::OnOK()
{
    CWString name;
    // The aircraft is switched before the dialog ends, while RunSuspended still holds the tick.
    // With no selection the dialog closes and the aircraft stays.
    if (GetSelectedName(name) && g_pMainWindow)
        g_pMainWindow->SelectAircraft(name);
    EndDialog(IDOK);
}

void CSelectAircraftDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CSelectAircraftDlg::OnView()
{
    CWString name;
    if (!GetSelectedName(name))
        return;
    // A file that would not load is refused here rather than by the reader.
    if (!CheckAircraftFile(m_hWnd, name))
        return;
    CAircraftPreviewDlg preview(name, this);
    // "Ok" in the preview runs this dialog's OnOK, so one press selects the aircraft and closes
    // both dialogs. Cancelling the preview returns to the list.
    if (preview.DoModal() == IDOK)
        OnOK();
}

// The model and the surface are created only in OnInitDialog; starting from null lets OnDestroy
// run on a preview that was never shown.
CAircraftPreviewDlg::CAircraftPreviewDlg(const WCHAR* name, CWindow* owner)
    : CDialogWindow(kAircraftPreviewTemplate, owner), m_Name(name), m_pModel(nullptr), m_pSurface(nullptr),
      m_nSecondAngle(-2000), m_nTurnAngle(100)
{
}

CAircraftPreviewDlg::~CAircraftPreviewDlg()
{
    // WM_DESTROY has usually freed everything already. OnDestroy nulls the pointers it frees, so
    // this second call finds nothing to do.
    OnDestroy();
}

LRESULT CAircraftPreviewDlg::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair marks the window as painted; without it Windows
        // would keep sending WM_PAINT. Paint then draws through its own device context, not
        // clipped to the update region.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        Paint();
        break;
    }
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        break;
    }
    return DefaultProc(hwnd, message, wParam, lParam);
}

void CAircraftPreviewDlg::OnOK()
{
    EndDialog(IDOK);
}

void CAircraftPreviewDlg::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CAircraftPreviewDlg::DoDataExchange(CDialogExchange* exchange)
{
    ExchangeText(exchange, kPreviewText, m_Description);
}

BOOL CAircraftPreviewDlg::OnInitDialog()
{
    InitDialogFullScreen(this);
    CreateOkCancelMenuBar(this);
    OverrideBackKey(this);
    // A file of its own: the user aircraft's image stays as its panel reads it.
    CAirFile file;
    file.Read(g_ProgramFolder + u"aircraft\\" + m_Name + u".air");
    // The extra zero byte ends the string even when the file's field is full.
    char modelName[kAirModelNameSize + 1] = {};
    std::memcpy(modelName, file.m_Header + kAirModelName, kAirModelNameSize);
    // A file with no model name leaves m_pModel null, and Render then shows just the background.
    if (modelName[0])
        m_pModel = GetModel(CWString(modelName));
    m_pSurface = new CPaintSurface();
    m_pSurface->InitForWindow(nullptr, kPreviewWidth, kPreviewHeight);
    m_pSurface->blitX = kPreviewOrigin;
    m_pSurface->blitY = kPreviewOrigin;
    // Draws the first frame at once, as the timer's first tick comes about 100 ms later.
    Render();
    Paint();
    // Taken before file.Clear() and before UpdateData(0), which puts it into the text control
    // through DoDataExchange.
    m_Description = CWString(file.Text(kAirDescription));
    SetFocus(GetDlgItem(m_hWnd, kPreviewText));
    UpdateData(0);
    SetTimer(m_hWnd, kPreviewTimer, kPreviewTurnMs, nullptr);
    file.Clear();
    return 1;
}

void CAircraftPreviewDlg::Render()
{
    // The surface is gone once OnDestroy has run, and a tick arriving then draws nothing.
    if (!m_pSurface)
        return;
    // The shift and the light vector are shared with the 3D view. Any further drawing global
    // changed in this method needs the same save and restore.
    const INT savedShift = g_ModelShift;
    int32_t savedLight[3];
    std::memcpy(savedLight, g_LightVector, sizeof savedLight);
    m_pSurface->BeginFrame(256);
    m_pSurface->FillBackground(g_ShadeTable[384] + 12);
    if (m_pModel && m_pModel->m_pMesh) {
        MatrixQ15 orientation;
        // Only the last angle moves: it is 100 in the first frame, then 200, 300 and so on, one
        // kPreviewTurnStep per tick.
        MakeEulerMatrixQ15(orientation, 0, m_nSecondAngle, m_nTurnAngle);
        g_ModelShift = 0;
        g_LightVector[0] = 90;
        g_LightVector[1] = -90;
        g_LightVector[2] = 0;
        m_pModel->m_pMesh->Draw(m_pSurface, orientation, 0, 0, kPreviewDistance, PreviewPartFilter, nullptr);
    }
    // Runs with or without a model, so a frame that was begun is also ended.
    m_pSurface->EndFrame();
    g_ModelShift = savedShift;
    std::memcpy(g_LightVector, savedLight, sizeof savedLight);
}

void CAircraftPreviewDlg::Paint()
{
    if (!m_pSurface || !m_hWnd)
        return;
    // OnTimer and OnInitDialog call this outside WM_PAINT, so it uses GetDC, which must be matched
    // by ReleaseDC.
    HDC dc = GetDC(m_hWnd);
    m_pSurface->Present(dc);
    ReleaseDC(m_hWnd, dc);
}

void CAircraftPreviewDlg::OnTimer(UINT_PTR id)
{
    if (id != kPreviewTimer)
        return;
    m_nTurnAngle += kPreviewTurnStep;
    Render();
    Paint();
}

void CAircraftPreviewDlg::OnDestroy()
{
    if (m_pModel) {
        // The model came from GetModel and goes back through ReleaseModel; the surface was made
        // with new here, so it is destroyed and deleted directly.
        ReleaseModel(m_pModel);
        m_pModel = nullptr;
    }
    if (m_pSurface) {
        m_pSurface->Destroy();
        delete m_pSurface;
        m_pSurface = nullptr;
    }
}

void CSelectSceneryDlg::DoDataExchange(CDialogExchange*)
{
    m_List.m_hWnd = GetDlgItem(m_hWnd, kSceneryList);
}

BOOL CSelectSceneryDlg::OnInitDialog()
{
    InitDialogFullScreen(this);
    UpdateData(0);
    CreateOkCancelMenuBar(this);
    OverrideBackKey(this);
    m_Names.RemoveAll();
    // m_Names must stay unchanged until OnOK, because the item data set below are indexes into it.
    ListDataFiles(m_hWnd, u"scenery", u".scn", m_Names);
    CWorld* world = CurrentWorld();
    for (int i = 0; i < m_Names.GetSize(); ++i) {
        const LRESULT item =
            SendMessageW(m_List.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_Names[i].GetString()));
        SendMessageW(m_List.m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(item), i);
        if (world && SameFileName(world->m_SceneryName, m_Names[i]))
            SendMessageW(m_List.m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
    SetFocus(m_List.m_hWnd);
    return 1;
}

void CSelectSceneryDlg::OnOK()
{
    const LRESULT item = SendMessageW(m_List.m_hWnd, LB_GETCURSEL, 0, 0);
    // No selection becomes index -1, which the range check below rejects. The dialog then closes
    // and the scenery stays.
    const LRESULT index = item < 0 ? -1 : SendMessageW(m_List.m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    if (index >= 0 && index < m_Names.GetSize() && g_pMainWindow)
        g_pMainWindow->ChangeScenery(m_Names[static_cast<int>(index)]);
    EndDialog(IDOK);
}
