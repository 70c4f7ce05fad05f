// The main window's commands.
//
// Stand-in until the main-window commands are built: Exit and Sound work;
// the other menu commands do nothing yet,
// and the menu marks only "Sound".
#include "shell/main_window.h"
#include "shell/sound_command.h"
#include "shell/talk_atc_command.h"

namespace {

constexpr UINT kExitCommand = 1;
constexpr UINT kCompressHalfCommand = 32778;
constexpr UINT kCompress16Command = 32783;

} // namespace

void CMainWindow::OnCommandId(UINT id)
{
    if (id == kExitCommand) {
        OnOK();
        return;
    }
    if (id == kSoundCommand) {
        RunSoundCommand(this);
        return;
    }
    if (id == kTalkAtcCommand) {
        OnTalkAtc(this);
        return;
    }
    if (id >= kCompressHalfCommand && id <= kCompress16Command) {
        void (CMainWindow::*const slots[])() = {&CMainWindow::OnCompressHalf, &CMainWindow::OnCompress1,
                                                &CMainWindow::OnCompress2,    &CMainWindow::OnCompress4,
                                                &CMainWindow::OnCompress8,    &CMainWindow::OnCompress16};
        (this->*slots[id - kCompressHalfCommand])();
    }
}

// Stand-in: of the pop-ups' marks only the sound's exists yet.
void CMainWindow::OnInitMenuPopup(HMENU menu, UINT, BOOL)
{
    MarkSoundCommand(this, menu);
}

// Stand-ins: the time compression comes with the commands.
void CMainWindow::OnCompressHalf() {}
void CMainWindow::OnCompress1() {}
void CMainWindow::OnCompress2() {}
void CMainWindow::OnCompress4() {}
void CMainWindow::OnCompress8() {}
void CMainWindow::OnCompress16() {}

// The world operations (situations, scenery, aircraft, hour) are in
// world_commands.cpp.
