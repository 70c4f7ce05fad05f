// The main window's Sound command and its check mark.
#include "shell/sound_command.h"

#include "core/settings_defaults.h"
#include "platform/menu.h"
#include "shell/application.h"
#include "shell/main_window.h"

// Flips the sound manager's mute flag between two Suspend calls, stores the result through the
// application object when there is one, and derives the menu's check mark from that same flag.
void RunSoundCommand(CMainWindow* window)
{
    window->Suspend(1);
    CSoundManager& sound = window->m_Sound;
    sound.m_bMute = sound.m_bMute ? 0 : 1;
    if (g_pCurrentApp)
        g_pCurrentApp->WriteSettingInt(SETTING_SND_MUTE, sound.m_bMute);
    window->Suspend(0);
}

void MarkSoundCommand(const CMainWindow* window, HMENU menu)
{
    // The mark is the inverse of the flag: m_bMute 0 gives MF_CHECKED.
    CheckMenuItem(menu, kSoundCommand, MF_BYCOMMAND | (window->m_Sound.m_bMute ? MF_UNCHECKED : MF_CHECKED));
}
