// Save situation, Load situation and About.
#include "core/datafile.h"
#include "core/file_names.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "ui/ui_platform.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "ui/softkeys.h"
#include "world/situation.h"
#include "world/world.h"

namespace {

// Strings: the situation's description, the About box's two credit lines.
constexpr UINT kSituationDescriptionText = 5512;
constexpr UINT kCreditLine1 = 5545;
constexpr UINT kCreditLine2 = 5546;
constexpr int kSplashBitmapId = 130;
// DT_RIGHT | DT_SINGLELINE.
constexpr UINT kCreditFlags = 34;

// Rebuilds the file's path from the bare name, so for "test" the box shows the program folder,
// then "stn\test.stn: " and the reason.
void ShowSituationProblem(HWND owner, const WCHAR* name, const WCHAR* why)
{
    ShowFileProblem(owner, g_ProgramFolder + u"stn\\" + name + u".stn", why);
}

} // namespace

BOOL CSaveSituationDlg::OnInitDialog()
{
    InitDialogFullScreen(this);
    CreateOkCancelMenuBar(this);
    SYSTEMTIME now;
    // GetSystemTime gives UTC, so the proposed name and the description do not follow the local
    // clock.
    GetSystemTime(&now);
    CWorld* world = g_pMainWindow ? g_pMainWindow->m_View.GetWorld() : nullptr;
    const CWString scenery = world ? world->m_SceneryName : CWString();
    const CWString aircraft = world ? world->m_AircraftName : CWString();
    // At 14:05:09 with scenery "alps" and aircraft "glider" this gives "140509_alps_glider". The
    // date appears only in the description. Without a world both names are empty and the result is
    // "140509__".
    m_Name.Format(u"%02d%02d%02d_%s_%s", now.wHour, now.wMinute, now.wSecond, scenery.GetString(),
                  aircraft.GetString());
    // The arguments must keep the order in which the string resource uses them.
    m_Description.FormatId(kSituationDescriptionText, scenery.GetString(), aircraft.GetString(), now.wYear,
                           now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    return 1;
}

// Only the name can be edited. The description stays as it was made when the dialog opened,
// whatever name is typed.
void CSaveSituationDlg::DoDataExchange(CDialogExchange* exchange)
{
    ExchangeText(exchange, kSituationNameEdit, m_Name);
}

void CSaveSituationDlg::OnOK()
{
    // Brings the edit's text into m_Name, which the checks and the writer below use.
    UpdateData(1);
    // An empty name goes to the writer as it is; any other name must stay a
    // plain file name inside the situations folder.
    if (!m_Name.IsEmpty() && !IsSafeFileName(m_Name)) {
        // Returning without EndDialog keeps the dialog open, so the user can correct the name.
        ShowSituationProblem(m_hWnd, m_Name, u"not a valid name");
        return;
    }
    if (!g_pMainWindow)
        return;
    // The menu command opens this dialog with the tick running, so it is suspended here to keep
    // the world still during the write. The state saved is that at OK, not at opening. The tick
    // resumes before a failure is reported.
    g_pMainWindow->Suspend(1);
    const int saved = SaveSituation(g_pMainWindow->m_View.GetWorld(), m_Name, m_Description);
    g_pMainWindow->Suspend(0);
    if (!saved) {
        ShowSituationProblem(m_hWnd, m_Name, u"could not be written");
        return;
    }
    EndDialog(IDOK);
}

BOOL CLoadSituationDlg::OnInitDialog()
{
    InitDialogFullScreen(this);
    CreateOkCancelMenuBar(this);
    // Binds m_List through DoDataExchange, so it has to come before the list is filled.
    UpdateData(0);
    // A local array is enough, because OnOK takes the chosen name back from the list box's text
    // and not by index.
    CWStringArray names;
    ListDataFiles(m_hWnd, u"STN", u".stn", names);
    for (int i = 0; i < names.GetSize(); ++i)
        SendMessageW(m_List.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].GetString()));
    return 1;
}

void CLoadSituationDlg::DoDataExchange(CDialogExchange*)
{
    m_List.m_hWnd = GetDlgItem(m_hWnd, kSituationList);
}

void CLoadSituationDlg::OnOK()
{
    const LRESULT item = SendMessageW(m_List.m_hWnd, LB_GETCURSEL, 0, 0);
    // With nothing selected the dialog simply closes and no situation is loaded.
    if (item >= 0 && g_pMainWindow) {
        CWString name;
        GetListBoxText(&m_List, static_cast<int>(item), name);
        g_pMainWindow->Suspend(1);
        // The new name is set before the restore, so the old one is kept to put back if the
        // restore fails.
        const CWString previous = g_pMainWindow->m_SituationName;
        g_pMainWindow->m_SituationName = name;
        const BOOL restored = g_pMainWindow->RestoreSituation(name);
        // The temporary situation is written only after a successful restore, so a failed one does
        // not replace it.
        if (restored)
            g_pMainWindow->SaveTempSituation();
        else
            g_pMainWindow->m_SituationName = previous;
        g_pMainWindow->Suspend(0);
        // Reported once the tick runs again. The dialog stays open for another choice.
        if (!restored) {
            ShowSituationProblem(m_hWnd, name, u"missing or damaged");
            return;
        }
    }
    EndDialog(IDOK);
}

CAboutDlg::~CAboutDlg()
{
    // Null when the dialog was never shown or the bitmap did not load.
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
}

BOOL CAboutDlg::OnInitDialog()
{
    InitDialogFullScreen(this);
    CreateOkCancelMenuBar(this);
    OverrideBackKey(this);
    // If loading fails the handle is null, and Paint draws the credit lines without the picture.
    m_hBitmap = LoadBitmapW(g_hInstance, MAKEINTRESOURCEW(kSplashBitmapId));
    return 1;
}

LRESULT CAboutDlg::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        Paint();
    return DefaultProc(hwnd, message, wParam, lParam);
}

void CAboutDlg::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(m_hWnd, &client);
    if (m_hBitmap) {
        HDC memory = CreateCompatibleDC(dc);
        // The previous bitmap is selected back before the memory context is deleted, since
        // DeleteObject in the destructor cannot free a bitmap still selected into a context.
        HGDIOBJ old = SelectObject(memory, m_hBitmap);
        // Copies without scaling, from the bitmap's top left corner; whatever exceeds the client
        // area is cut off.
        BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    // Keeps the picture visible behind the letters instead of filling a box around them.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const UINT lines[] = {kCreditLine1, kCreditLine2};
    // Distances of the two line tops from the bottom edge: in a client area 320 high they start at
    // 288 and 304. The right alignment in kCreditFlags sets both against the right edge.
    const int above[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        CWString text;
        text.LoadString(lines[i]);
        RECT r = client;
        r.top = client.bottom - above[i];
        DrawTextW(dc, text, -1, &r, kCreditFlags);
    }
    EndPaint(m_hWnd, &ps);
}
