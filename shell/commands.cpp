// The main window's commands: the items of the "Fly" and "Options" pop-ups
// and the marks the pop-ups carry when they open.
#include "core/datafile.h"
#include "platform/menu.h"
#include "platform/shell.h"
#include "shell/avionics_dialog.h"
#include "shell/dialogs.h"
#include "shell/list_windows.h"
#include "shell/main_window.h"
#include "shell/sound_command.h"
#include "shell/talk_atc_command.h"
#include "world/world.h"

namespace {

constexpr UINT kExitCommand = 1;
constexpr UINT kSelectAircraftCommand = 5442;
constexpr UINT kSelectSceneryCommand = 32787;
constexpr UINT kLoadSituationCommand = 32794;
constexpr UINT kSaveSituationCommand = 32793;
// 5513 is also the avionics dialog's template id. Command ids and template ids are looked up
// separately, so the two do not clash.
constexpr UINT kAirportsCommand = 5513;
constexpr UINT kVorsCommand = 5514;
constexpr UINT kNdbsCommand = 5515;
constexpr UINT kDayCommand = 32784;
constexpr UINT kNightCommand = 32785;
constexpr UINT kTwilightCommand = 32786;
constexpr UINT kAvionicsCommand = 5528;
// The ids from here to kCompress16Command must stay consecutive and in the order of
// kCompressionFactors: OnCommandId subtracts this id to get an index, and OnInitMenuPopup adds an
// index to it.
constexpr UINT kCompressHalfCommand = 32778;
constexpr UINT kCompress16Command = 32783;
constexpr UINT kWeatherCommand = 5529;
constexpr UINT kHelpCommand = 40001;
constexpr UINT kAboutCommand = 5543;

// The stored factor of each compression item, "1/2x" to "16x": twice the
// speed the item names.
constexpr float kCompressionFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f};

constexpr float kDayHour = 12.0f;
constexpr float kNightHour = 3.0f;
constexpr float kTwilightHour = 7.0f;

// Runs a dialog modally with the tick suspended around it.
void RunSuspended(CMainWindow* window, CDialogWindow& dialog)
{
    // The dialog does its work in its own OnOK, before DoModal returns, so the change it makes
    // also happens with the tick suspended. The two Suspend calls must stay paired around it.
    window->Suspend(1);
    dialog.DoModal();
    window->Suspend(0);
}

} // namespace

// The factor lives in the main window, not in the world, so the world argument is ignored. Without
// a main window the call does nothing.
void SetTimeCompression(CWorld*, float factor)
{
    if (g_pMainWindow)
        g_pMainWindow->m_TimeCompression = factor;
}

float GetTimeCompression(CWorld*)
{
    // The fallback 2.0 is the stored factor of the "1x" item, so a missing main window reads as
    // normal speed.
    return g_pMainWindow ? static_cast<float>(g_pMainWindow->m_TimeCompression) : 2.0f;
}

void CMainWindow::OnCommandId(UINT id)
{
    // This can be null. The avionics and weather cases test it before they build a dialog on it.
    CWorld* world = m_View.GetWorld();
    switch (id) {
    case kExitCommand:
        OnOK();
        return;
    case kSoundCommand:
        RunSoundCommand(this);
        return;
    // The braces limit the dialog's scope to this case; without them the later case labels would
    // jump over its construction, which C++ does not allow.
    case kSelectAircraftCommand: {
        CSelectAircraftDlg dialog(this);
        RunSuspended(this, dialog);
        return;
    }
    case kSelectSceneryCommand: {
        CSelectSceneryDlg dialog(this);
        RunSuspended(this, dialog);
        return;
    }
    case kLoadSituationCommand: {
        // The tick goes on while the list is open; OK suspends around the
        // loading itself.
        CLoadSituationDlg dialog(this);
        dialog.DoModal();
        return;
    }
    case kSaveSituationCommand: {
        CSaveSituationDlg dialog(this);
        dialog.DoModal();
        return;
    }
    case kAirportsCommand:
        CAirportListWindow::Open(world);
        return;
    case kVorsCommand:
        CVorListWindow::Open(world);
        return;
    case kNdbsCommand:
        CNdbListWindow::Open(world);
        return;
    case kDayCommand:
        SetDayHour(kDayHour);
        return;
    case kNightCommand:
        SetDayHour(kNightHour);
        return;
    case kTwilightCommand:
        SetDayHour(kTwilightHour);
        return;
    case kAvionicsCommand:
        // The dialog edits the user aircraft's flight model, so with no such model the command is
        // quietly ignored.
        if (world && world->m_pUserFlightModel) {
            CAvionicsDlg dialog(world->m_pUserFlightModel, this);
            RunSuspended(this, dialog);
        }
        return;
    case kWeatherCommand:
        if (world) {
            CWeatherDlg dialog(world, this);
            RunSuspended(this, dialog);
        }
        return;
    case kHelpCommand:
        OnHelp();
        return;
    case kAboutCommand: {
        CAboutDlg dialog(this);
        RunSuspended(this, dialog);
        return;
    }
    case kTalkAtcCommand:
        OnTalkAtc(this);
        return;
    default:
        break;
    }
    // The compression ids are handled as a range, with the offset as index into the handlers. For
    // example, 32781 - 32778 = 3 picks OnCompress4, which stores kCompressionFactors[3], 8.0.
    if (id >= kCompressHalfCommand && id <= kCompress16Command) {
        void (CMainWindow::*const slots[])() = {&CMainWindow::OnCompressHalf, &CMainWindow::OnCompress1,
                                                &CMainWindow::OnCompress2,    &CMainWindow::OnCompress4,
                                                &CMainWindow::OnCompress8,    &CMainWindow::OnCompress16};
        (this->*slots[id - kCompressHalfCommand])();
    }
}

// Marks are worked out afresh from the stored factor whenever a pop-up opens, so the compression
// handlers need not touch the menu. In a pop-up without these items, CheckMenuItem finds nothing
// to change.
void CMainWindow::OnInitMenuPopup(HMENU menu, UINT, BOOL)
{
    MarkSoundCommand(this, menu);
    // The exact comparison below works because the factors are powers of two, which a float holds
    // without rounding. A stored factor outside the table leaves all six items unchecked.
    const float current = GetTimeCompression(m_View.GetWorld());
    for (UINT i = 0; i < sizeof kCompressionFactors / sizeof kCompressionFactors[0]; ++i)
        CheckMenuItem(menu, kCompressHalfCommand + i,
                      MF_BYCOMMAND | (current == kCompressionFactors[i] ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, kTalkAtcCommand, MF_BYCOMMAND | MF_ENABLED);
}

void CMainWindow::OnHelp()
{
    CWString file;
    file.Format(u"file://%s\\zurivizi.htm", g_ProgramFolder.GetString());
    // Zeroing the structure leaves lpVerb null, which makes the shell use the default action for
    // the page.
    SHELLEXECUTEINFO info = {};
    info.cbSize = 60;
    info.hwnd = m_hWnd;
    info.lpFile = file;
    info.lpDirectory = u"";
    info.nShow = 0;
    info.hInstApp = g_hInstance;
    ShellExecuteEx(&info);
}

// Stores 1.0, half of the 2.0 that stands for normal speed. The check mark follows when the menu
// next opens.
void CMainWindow::OnCompressHalf()
{
    SetTimeCompression(m_View.GetWorld(), kCompressionFactors[0]);
}
void CMainWindow::OnCompress1()
{
    SetTimeCompression(m_View.GetWorld(), kCompressionFactors[1]);
}
void CMainWindow::OnCompress2()
{
    SetTimeCompression(m_View.GetWorld(), kCompressionFactors[2]);
}
void CMainWindow::OnCompress4()
{
    SetTimeCompression(m_View.GetWorld(), kCompressionFactors[3]);
}
void CMainWindow::OnCompress8()
{
    SetTimeCompression(m_View.GetWorld(), kCompressionFactors[4]);
}
void CMainWindow::OnCompress16()
{
    SetTimeCompression(m_View.GetWorld(), kCompressionFactors[5]);
}

// The world operations (situations, scenery, aircraft, hour) are in
// world_commands.cpp.
