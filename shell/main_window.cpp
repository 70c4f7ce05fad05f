// The main window: construction, creation of its children, layout, the
// nesting pause and shutdown.
#include "shell/main_window.h"

#include <new>

#include "core/datafile.h"
#include "core/fixed.h"
#include "core/settings_defaults.h"
#include "platform/gdi.h"
#include "render/quality.h"
#include "shell/application.h"
#include "shell/keymap.h"
#include "shell/messages.h"
#include "ui/softkeys.h"
#include "ui/ui_platform.h"
#include "world/aircraft_objects.h"
#include "world/world.h"

// Set by the constructor and again by OnCreate, cleared by OnDestroy, so it is null between the
// destruction of the window and that of its object.
CMainWindow* g_pMainWindow = nullptr;
CWStringArray g_AircraftNames;

namespace {

// MISC\REFRESH, read at creation; nothing depends on it.
INT g_RefreshSetting = 0;

constexpr COLORREF kMainColour = RGB(128, 0, 0);
constexpr int kPanelHiddenTop = 1000;
constexpr UINT kPanelId = 110;
constexpr UINT kViewId = 100;

} // namespace

CMainWindow::CMainWindow()
    : m_nMidMap(0), m_nWord1(0), m_bWorldFlag(0), m_bSlew(0), m_nWord2(0), m_bSimpleRender(0),
      m_bFixedGuides(0), m_bCrashDetect(0), m_nWord3(0), m_MessageExpiry(0), m_TimeCompression(2.0),
      m_hBrush(nullptr), m_nRunWord(0), m_hPen(nullptr), m_fHour(12.0f), m_nSuspendCount(0), m_nWord55(0),
      m_pPartFilter(nullptr), m_Pressed{}, m_Held{}, m_pActiveKeyMap(nullptr), m_pNormalKeyMap(nullptr),
      m_pAlternateKeyMap(nullptr)
{
    // Zero is a valid action code, so "no action" has to be -1.
    for (SHORT& action : m_KeyDownAction)
        action = -1;
    g_pMainWindow = this;
    m_bCrashDetect = g_pCurrentApp->ReadSettingInt(SETTING_CRASH_DETECT);
    m_bFixedGuides = g_pCurrentApp->ReadSettingInt(SETTING_UI_FIXEDGUIDES);
    m_hBrush = CreateSolidBrush(kMainColour);
    m_hPen = CreatePen(PS_SOLID, 1, kMainColour);
    m_nWord55 = 55;
    m_nSuspendCount = 0;
}

CMainWindow::~CMainWindow()
{
    // After OnDestroy the maps are already gone; FreeKeyMaps left null pointers, so this second
    // call deletes nothing.
    FreeKeyMaps();
    DeleteObject(m_hBrush);
    DeleteObject(m_hPen);
    // The pointer is cleared only while it names this object; another window that has taken it
    // over keeps it.
    if (g_pMainWindow == this)
        g_pMainWindow = nullptr;
}

LRESULT CMainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A nonzero result skips the switch, yet the message still reaches DefaultProc.
    if (DispatchFrameMessage(message, wParam, lParam))
        return DefaultProc(hwnd, message, wParam, lParam);
    // Cases that break go on to DefaultProc as well; only the reload message returns its own
    // result.
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_COMMAND:
        OnCommandId(LOWORD(wParam));
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_RELOAD_SITUATION:
        return ReloadCurrentSituation();
    default:
        break;
    }
    return DefaultProc(hwnd, message, wParam, lParam);
}

void CMainWindow::OnOK()
{
    PostQuitMessage(0);
}

int CMainWindow::OnCreate(const CREATESTRUCTW*)
{
    m_Sound.m_bMute = g_pCurrentApp->ReadSettingInt(SETTING_SND_MUTE);
    BuildFixedPointTables();
    // Until the maps exist, OnKeyDown and OnKeyUp return at once, because the active map is null.
    CreateKeyMaps();
    g_RefreshSetting = g_pCurrentApp->ReadSettingInt(SETTING_MISC_REFRESH);
    SetRenderQuality(g_pCurrentApp->ReadSettingInt(SETTING_MISC_QUALITY));

    RECT client;
    GetClientRect(m_hWnd, &client);
    m_fHour = 12.0f;
    // OnDestroy nulls this pointer, so a window created again on the same object must set it here.
    g_pMainWindow = this;
    m_bSimpleRender = g_pCurrentApp->ReadSettingInt(SETTING_RENDER_SIMPLE);
    g_FastTexture = g_pCurrentApp->ReadSettingInt(SETTING_MISC_FASTTEX);
    m_nMidMap = g_pCurrentApp->ReadSettingInt(SETTING_MISC_MIDMAP);

    // The panel starts below the screen; OnSize places it.
    m_Panel.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client.left, kPanelHiddenTop, client.right,
                   client.bottom, this, kPanelId);
    m_View.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client.left, client.top, client.right, client.bottom, this,
                  kViewId);
    // The panel shows the flight model of the world's user aircraft.
    m_Panel.m_pWorld = m_View.m_pWorld;
    // Without a world or a user aircraft the panel is given no flight model here.
    if (CWorld* world = m_View.m_pWorld)
        if (world->m_pUserAircraft)
            m_Panel.SetFlightModel(world->m_pUserAircraft->GetFlightModel());

    // The names of this window: a window made again lists them afresh.
    g_AircraftNames.RemoveAll();
    ListDataFiles(m_hWnd, u"aircraft", u".air", g_AircraftNames);
    CreateMenuBar(this, kMainMenuBar);
    OverrideBackKey(this);
    return 0;
}

// The panel keeps its height along the bottom edge and the view gets the rest. With a client
// height of 800 and a panel of 300, the view covers 0 to 500 and the panel starts at 500.
void CMainWindow::OnSize(UINT, int, int)
{
    const int panelHeight = m_Panel.GetCurrentHeight();
    // The pause nests: inside a caller's own pause the count goes 1, 2, 1 and the tick stays
    // stopped.
    Suspend(1);
    RECT client;
    GetClientRect(m_hWnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    MoveWindow(m_View.m_hWnd, client.left, client.top, width, height - panelHeight, 1);
    m_View.StepFrame(0);
    MoveWindow(m_Panel.m_hWnd, client.left, client.bottom - panelHeight, width, panelHeight, 1);
    Suspend(0);
}

// The order matters: the timer stops before the maps are freed, and the automatic save runs while
// g_pMainWindow is still set. The suspend count stays at 1, so a later balanced Suspend pair
// cannot restart the tick.
void CMainWindow::OnDestroy()
{
    ForceSuspend();
    AutoSaveOnExit();
    m_nRunWord = 0;
    g_pMainWindow = nullptr;
    FreeKeyMaps();
}

void CMainWindow::FreeKeyMaps()
{
    // If both members name one map, one is nulled first so that the map is deleted once.
    if (m_pAlternateKeyMap == m_pNormalKeyMap)
        m_pAlternateKeyMap = nullptr;
    delete m_pNormalKeyMap;
    delete m_pAlternateKeyMap;
    m_pNormalKeyMap = nullptr;
    m_pAlternateKeyMap = nullptr;
    // The active pointer only borrows one of the two maps, so it is cleared and not deleted.
    m_pActiveKeyMap = nullptr;
    g_pKeyMap = nullptr;
}

void CMainWindow::Suspend(BOOL on)
{
    if (on) {
        // Only the step from 0 to 1 stops anything. After two pauses the count is 2; the first
        // resume makes it 1 and changes nothing else, the second makes it 0 and restarts the tick.
        if (++m_nSuspendCount == 1) {
            m_Sound.Stop();
            KillTimer(m_hWnd, kTickTimer);
        }
        return;
    }
    // A resume with nothing suspended changes nothing.
    if (m_nSuspendCount <= 0) {
        m_nSuspendCount = 0;
        return;
    }
    if (--m_nSuspendCount == 0) {
        // Latching replaces the pressed flags with the held ones before ticks resume, so a key
        // pressed and released during the pause is not acted on in the next frame.
        LatchKeys();
        SetTimer(m_hWnd, kTickTimer, kTickIntervalMs, nullptr);
        m_Sound.Start();
    }
}

void CMainWindow::ForceSuspend()
{
    // Zeroing first makes Suspend take its 0 to 1 branch, which does the stopping, even if the
    // count was 3. One Suspend(0) is then enough to resume.
    m_nSuspendCount = 0;
    Suspend(1);
}

BOOL CApplication::CreateMainWindow()
{
    // Running out of memory here is fatal, as in AllocOrDie.
    CMainWindow* window = new (std::nothrow) CMainWindow;
    if (!window)
        DieOutOfMemory();
    m_pMainWindow = window;
    m_pMainWnd = window;
    // Pausing before Create keeps the count at 1 while the window is built and maximized, so the
    // pause pair in OnSize cannot start the timer early. The matching Suspend(0) below starts it
    // once the window has been shown.
    window->Suspend(1);
    window->Create(nullptr, kMainWindowTitle, WS_VISIBLE, 0, 0, 200, 200, nullptr, 0);
    ShowWindow(window->m_hWnd, SW_MAXIMIZE);
    UpdateWindow(window->m_hWnd);
    window->Suspend(0);
    return 1;
}

int CApplication::DestroyMainWindow()
{
    if (m_pMainWindow) {
        // The handle goes first, so that OnDestroy still runs on a live object; the delete then
        // releases the brush and the pen.
        m_pMainWindow->DestroyHandle();
        delete m_pMainWindow;
        m_pMainWindow = nullptr;
        m_pMainWnd = nullptr;
    }
    return 0;
}
