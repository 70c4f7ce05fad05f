// The 3D view window: its construction (program folder, store archives,
// common models, glyph sheet), creation (the start situation and its world),
// the paint surface, the time of day and the world it shows.
#include "world/sim_view.h"

#include <cstring>

#include "core/datafile.h"
#include "core/file_names.h"
#include "core/settings_defaults.h"
#include "flight/flight_model.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "render/mesh_draw.h"
#include "render/model.h"
#include "render/palette.h"
#include "render/text.h"
#include "world/object3d.h"
#include "world/world.h"
#include "world/world_host.h"

// Sets up and tears down the 3D view and keeps its camera, surface and world in step. The
// constructor finds the program folder, on which the archive search and the scenery lookup depend;
// OnCreate then asks the host for a start situation and falls back to a scenery of its own.
// SetWorld makes a world current and binds the camera to its user aircraft. Window size and
// time-of-day changes both go through OnSize, which rebuilds the surface while the host is
// suspended.
const BYTE* g_ResTable110 = nullptr;

namespace {

constexpr DWORD kModulePathLength = 256;
constexpr INT kStartCameraHeight = 150;
// The scenery of a start without a start situation or last scenery.
constexpr const WCHAR* kStartScenery = u"New York";

// Needs g_ProgramFolder, so a view must have been constructed before. The name is checked before
// it becomes part of a path; "New York" is looked up as scenery\New York.scn under the program
// folder.
int SceneryExists(const CWString& name)
{
    if (!IsSafeFileName(name))
        return 0;
    CDataFile file;
    if (!file.Open(g_ProgramFolder + u"scenery\\" + name + u".scn", 0))
        return 0;
    file.Close();
    return 1;
}

// Each match of folder + "STORE\*.STO" opened as an archive.
void OpenStoreArchives(const CWString& folder)
{
    WIN32_FIND_DATAW found;
    const CWString pattern = folder + u"STORE\\*.STO";
    HANDLE find = FindFirstFileW(pattern, &found);
    if (find == INVALID_HANDLE_VALUE || !find)
        return;
    // FindFirstFileW has already delivered the first match, so the body runs before the next one
    // is asked for. cFileName holds the bare name, hence the folder is put in front again.
    do {
        CKeyedFile* archive = new CKeyedFile();
        archive->Open(folder + u"STORE\\" + found.cFileName);
        // The list keeps the pointer; nothing here deletes the archive.
        g_StoreArchives.Add(archive);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

}  // namespace

CSimView::CSimView()
    : m_pWorld(nullptr), m_nExtPitch(0), m_nExtYaw(0), m_nMapZoom(60), m_LightDirection{}, m_nTapX(0),
      m_nTapY(0), m_bRadioAlert(0), m_bTapHeld(0), m_TapTime(0), m_RadioLineTime(0), m_nSavedExtZoom(100),
      m_nSavedExtPitch(0), m_nSavedExtYaw(0), m_hLabelFont(nullptr), m_nFrameCount(0), m_bSlewKeyDown(0)
{
    // A zeroed surface has no bits, which makes StepFrame return 0 until ResizeSurface has built
    // one.
    std::memset(static_cast<void*>(&m_Surface), 0, sizeof m_Surface);
    NormalizeVector(m_LightDirection, 90, -90, -90);

    WCHAR path[kModulePathLength] = {};
    GetModuleFileNameW(nullptr, path, kModulePathLength);
    // A path that fills the buffer may come back without a terminator, so the last element is
    // forced to zero before SplitPath reads it.
    path[kModulePathLength - 1] = 0;
    CWString folder, name;
    SplitPath(path, folder, name);
    g_ProgramFolder = folder;
    OpenStoreArchives(g_ProgramFolder);
    LoadCommonModels();
    // Looked up while still null, so a later view reuses the sheet the first one found.
    if (!g_ResTable110)
        g_ResTable110 = FindGlyphSheet();
}

CSimView::~CSimView()
{
    // The view owns its current world. It is deleted while the models are still loaded, and the
    // models are freed after it.
    delete m_pWorld;
    m_pWorld = nullptr;
    FreeAllModels();
    if (m_hLabelFont)
        DeleteObject(m_hLabelFont);
    m_hLabelFont = nullptr;
    m_Surface.Destroy();
    DestroyHandle();
}

BOOL CSimView::OnCreateWindow(CWindowCreateRecord)
{
    return 1;
}

LRESULT CSimView::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message the frame dispatcher reports as handled still goes to DefaultProc, but skips the
    // switch below.
    if (DispatchFrameMessage(message, wParam, lParam))
        return DefaultProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        // The SHORT casts keep the sign: with the mouse captured, a point left of the window
        // arrives as 0xFFFB and must become -5, not 65531.
        OnMouseDown(static_cast<UINT>(wParam), static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        OnMouseMove(static_cast<UINT>(wParam), static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        break;
    case WM_LBUTTONUP:
        OnMouseUp(static_cast<UINT>(wParam), static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        break;
    case WM_SHOWWINDOW:
        OnShowWindow();
        break;
    default:
        break;
    }
    return DefaultProc(hwnd, message, wParam, lParam);
}

int CSimView::OnCreate(const CREATESTRUCTW*)
{
    // Read before the situation is reloaded, so the fallback below uses the name that was stored
    // when the window was created.
    const CWString scenery = GetWorldHost().readSettingString(SETTING_SCEN_FILE);
    ResetCamera();
    m_nSavedExtZoom = 100;
    m_nSavedExtYaw = 0;
    m_nSavedExtPitch = 0;
    m_nMapZoom = 60;

    const INT useDefault = GetWorldHost().readSettingInt(SETTING_MISC_DEFAULT);
    GetWorldHost().reloadSituation(useDefault ? u"DEFAULT" : u"TEMP");
    ResetCameraOrientation();
    m_Camera.m_y = kStartCameraHeight;
    // No start situation (refused): the last scenery, or "New York" when
    // that is gone or its name is not a file name.
    if (!m_pWorld)
        SetWorld(new CWorld(SceneryExists(scenery) ? scenery : CWString(kStartScenery), nullptr, 1));

    m_Surface.spansOn = 1;
    g_FloatFillers = 0;

    LOGFONTW font{};
    font.lfHeight = 12;
    font.lfWeight = 400;
    // Copies 10 bytes, four letters and the terminator at two bytes each; the rest of the face
    // name is already zero from the initialiser.
    std::memcpy(font.lfFaceName, u"Nina", sizeof(u"Nina"));
    m_hLabelFont = CreateFontIndirectW(&font);

    // Binds the camera again to the world in use, whichever of the two ways above supplied it.
    SetWorld(m_pWorld);
    return 1;
}

// A null world is allowed and clears both camera pointers. A caller that replaces a world must
// delete the old one itself.
void CSimView::SetWorld(CWorld* world)
{
    m_pWorld = world;
    m_Camera.m_pViewed = world ? world->GetUserAircraft() : nullptr;
    m_Camera.m_pTracked = nullptr;
    if (world)
        world->m_pCameraObject = m_Camera.m_pViewed;
}

void CSimView::ForgetLostTrackedObject()
{
    if (!m_Camera.m_pTracked)
        return;
    struct Search {
        const CObject3D* wanted;
        int found;
        static int Visit(CObject3D* object, void* argument)
        {
            Search* s = static_cast<Search*>(argument);
            if (object == s->wanted)
                s->found = 1;
            return s->found;
        }
    } search{m_Camera.m_pTracked, 0};
    // Pointers are compared only: a removed object is never touched.
    if (m_pWorld)
        m_pWorld->m_Root.Walk(Search::Visit, &search);
    // Without a world nothing is searched, so found stays 0 and the tracked pointer is dropped
    // too.
    if (!search.found)
        m_Camera.m_pTracked = nullptr;
}

void CSimView::ResizeSurface(int width, int height)
{
    m_Surface.InitForWindow(m_hWnd, width, height);
    m_Surface.spansOn = 1;
    g_FloatFillers = 0;
}

void CSimView::OnSize(UINT, int width, int height)
{
    // The host stays suspended from before the old surface is destroyed until the new one is
    // ready; every suspend(1) needs its suspend(0).
    GetWorldHost().suspend(1);
    if (m_Surface.kind != kSurfaceNone)
        m_Surface.Destroy();
    ResizeSurface(width, height);
    GetWorldHost().suspend(0);
}

void CSimView::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    // Shows the last finished frame again without drawing the world. BeginPaint and EndPaint must
    // surround it, or the window stays invalid and WM_PAINT keeps coming.
    m_Surface.Present(dc);
    EndPaint(m_hWnd, &ps);
}

void CSimView::OnDestroy()
{
    if (m_Surface.kind != kSurfaceNone)
        m_Surface.Destroy();
}

void CSimView::OnShowWindow() {}

// Full brightness from 8 to 21 h, a ramp from 6.5 to 8 h, and 0.2 otherwise. At 7.25 h the ramp
// gives 0.2 + 0.75 * 0.5333 = 0.6, and it reaches 1.0 just at 8 h; in the evening the step down is
// immediate.
void CSimView::ApplyTimeOfDay(float hour)
{
    float brightness;
    if (hour >= 8.0f && hour < 21.0f)
        brightness = 1.0f;
    else if (hour >= 6.5f && hour < 8.0f)
        brightness = static_cast<float>(0.2 + (hour - 6.5) * 0.5333333333333333);
    else
        brightness = 0.2f;
    // Set before OnSize, so the surface is rebuilt with the new brightness already in force.
    SetPaletteBrightness(brightness);
    if (m_hWnd) {
        RECT client;
        GetClientRect(m_hWnd, &client);
        OnSize(0, client.right - client.left, client.bottom - client.top);
    }
}

// Null without a world, without a user aircraft or when that object has no flight model, so
// callers must test the result.
CFlightModel* CSimView::GetUserFlightModel() const
{
    CObject3D* user = m_pWorld ? m_pWorld->GetUserAircraft() : nullptr;
    return user ? user->GetFlightModel() : nullptr;
}

int DrawStringInRect(HDC* holder, const WCHAR* text, RECT* rect, UINT flags)
{
    // Null text keeps the count at 0. An explicit count also stops DrawTextW from searching for
    // the terminator itself, as it would for -1.
    int n = 0;
    while (text && text[n])
        ++n;
    return DrawTextW(*holder, text, n, rect, flags);
}

RECT& AssignRect(RECT& destination, const RECT& source)
{
    destination = source;
    return destination;
}
