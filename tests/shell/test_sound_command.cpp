// The Sound command: mutes and unmutes through a pause, remembers the choice
// as SND\MUTE, and marks "Sound" in the menu while the sound is on.
#include <gtest/gtest.h>

#include "core/settings_defaults.h"
#include "platform/menu.h"
#include "shell/sound_command.h"
#include "tests/shell/shell_fixture.h"

namespace {

UINT SoundItemState(const CMainWindow* window)
{
    static const plat::MenuTemplateItem options[] = {
        {0, 5529, u"Weather", nullptr, 0}, {0, kSoundCommand, u"Sound", nullptr, 0}, {0, 1, u"Exit", nullptr, 0}};
    static const plat::MenuTemplate menuTemplate = {options, 3};
    HMENU menu = plat::CreateMenuFromTemplate(&menuTemplate);
    MarkSoundCommand(window, menu);
    UINT state = GetMenuState(menu, kSoundCommand, MF_BYCOMMAND);
    DestroyMenu(menu);
    return state;
}

} // namespace

TEST_F(MainWindowTest, SoundCommandMutesAndUnmutesAndIsRemembered)
{
    CSoundManager& sound = window_->m_Sound;
    ASSERT_EQ(sound.m_bMute, 0);
    ASSERT_TRUE(sound.IsRunning());
    EXPECT_TRUE(SoundItemState(window_) & MF_CHECKED);

    RunSoundCommand(window_);
    EXPECT_EQ(sound.m_bMute, 1);
    EXPECT_FALSE(sound.IsRunning());
    EXPECT_FALSE(sound.m_Mixer.IsDeviceOpen());
    EXPECT_EQ(app_.ReadSettingInt(SETTING_SND_MUTE), 1);
    EXPECT_FALSE(SoundItemState(window_) & MF_CHECKED);
    // The pause is over: the tick runs on, silently.
    EXPECT_EQ(window_->m_nSuspendCount, 0);
    EXPECT_GE(TicksIn100Ms(), 4);
    EXPECT_EQ(sound.m_Mixer.GetMixedUpTo(), 0u);

    RunSoundCommand(window_);
    EXPECT_EQ(sound.m_bMute, 0);
    EXPECT_TRUE(sound.IsRunning());
    EXPECT_TRUE(sound.m_Mixer.IsDeviceOpen());
    EXPECT_EQ(app_.ReadSettingInt(SETTING_SND_MUTE), 0);
    EXPECT_TRUE(SoundItemState(window_) & MF_CHECKED);
    EXPECT_GE(TicksIn100Ms(), 4);
    EXPECT_GT(sound.m_Mixer.GetMixedUpTo(), 0u);
}

// A main window made with SND\MUTE set starts silent.
TEST(SoundCommandStart, MutedSettingKeepsTheDeviceClosed)
{
    TempDir dir;
    ResetShell(dir);
    CTestApplication app;
    app.OpenSettingsKey(u"Dave'r Ariz\\Aerivo");
    app.WriteSettingInt(SETTING_SND_MUTE, 1);
    ASSERT_TRUE(app.CreateMainWindow());
    CMainWindow* window = app.m_pMainWindow;
    EXPECT_EQ(window->m_Sound.m_bMute, 1);
    EXPECT_FALSE(window->m_Sound.m_Mixer.IsDeviceOpen());
    EXPECT_FALSE(SoundItemState(window) & MF_CHECKED);
    app.DestroyMainWindow();
}
