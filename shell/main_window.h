// The main window: the program's one top-level window and the owner of the
// running simulation. It embeds the sound manager, the 3D view and the
// instrument panel, holds the key maps and the per-action key flags, the time
// of day and the time compression, and drives every frame from a 20 ms timer
// (id 200). Suspend is a nesting pause of that timer and of the sound.
#pragma once

#include "cockpit/panel_window.h"
#include "core/array.h"
#include "core/wstring.h"
#include "sound/sound_manager.h"
#include "ui/window.h"
#include "world/sim_view.h"

class CKeyMap;
class CWorld;
class CMainWindow;

// The main window; null after its destruction.
extern CMainWindow* g_pMainWindow;
// Tick count of the last day-clock step (0 before the first) and the last
// frame time in milliseconds.
extern DWORD g_LastDayClockTick;
extern INT g_LastFrameTime;
// Tick count when the crash-reload timer was armed.
extern DWORD g_ReloadTimerStart;
// The hour after one pass of the day clock: the frame time, at most 200 ms,
// added through float and double.
float AdvanceDayClock(float hour, INT frameMs);
// The aircraft names found at main-window creation (lower case, without
// extension).
extern CWStringArray g_AircraftNames;

// Action codes and virtual keys are below this.
constexpr int kKeyCodeCount = 320;
// The action set while Back is held (the Shift key's code).
constexpr int kBackHeldAction = 16;

// The main window's timers.
constexpr UINT_PTR kTickTimer = 200;
constexpr UINT kTickIntervalMs = 20;
constexpr UINT_PTR kReloadTimer = 100;
constexpr UINT kReloadDelayMs = 3500;

// Message 0x721: restore the current situation.
constexpr UINT WM_RELOAD_SITUATION = 0x721;

// The window's title, also how a second start finds a running instance.
inline constexpr const WCHAR* kMainWindowTitle = u"Dazo's Flight Simulator";

class CMainWindow : public CWindow {
public:
    CMainWindow();
    ~CMainWindow() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The Exit command: PostQuitMessage (0).
    void OnOK() override;
    int OnCreate(const CREATESTRUCTW* create) override;
    void OnSize(UINT type, int width, int height) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnInitMenuPopup(HMENU menu, UINT index, BOOL systemMenu) override;
    void OnHotKey(const CHotKeyMessage& message, UINT key, UINT modifiers) override;
    // The time-compression commands "1/2x" to "16x".
    virtual void OnCompressHalf();
    virtual void OnCompress1();
    virtual void OnCompress2();
    virtual void OnCompress4();
    virtual void OnCompress8();
    virtual void OnCompress16();
    // "Help": opens the program folder's zurivizi.htm with the shell.
    void OnHelp();

    // on = 1 raises the nesting counter (the first stops the sound and the
    // tick); on = 0 lowers it (the last latches the keys and restarts the
    // tick and the sound). The counter never goes below 0.
    void Suspend(BOOL on);
    // Stops the tick and the sound whatever the nesting was: the counter
    // becomes 1.
    void ForceSuspend();
    // Every pressed flag takes the value of its held flag.
    void LatchKeys();
    // One frame of the 20 ms tick.
    void Tick();
    // Builds the normal and the alternate key map (in place of any built
    // before) and clears the key flags.
    void CreateKeyMaps();
    // The timed message line, emptied once it has expired; returns 1 when it
    // is not empty.
    BOOL GetMessageLine(CWString& line);
    // Shows a text on the message line for a few seconds.
    void SetMessageLine(const WCHAR* text);
    // Message 0x721: restores situationName; returns 0.
    LRESULT ReloadCurrentSituation();

    // The main-window commands (menu commands, situations, scenery).
    void OnCommandId(UINT id);
    // Restores a situation; a file that is refused changes nothing and the
    // user is told why (a message box, or the message line while the
    // program starts and no world exists yet). Returns 1 when the situation
    // was loaded.
    int RestoreSituation(const WCHAR* name);
    // The crash reload: "temp" back; when it is missing or refused, a
    // message box says so and the user aircraft is reloaded where it is.
    void ReloadAfterCrash();
    void AutoSaveOnExit();
    // The world operations: a new world of a scenery (ChangeScenery inside
    // one more pause), the automatic situation "temp", a new user aircraft
    // and the time of day.
    void SelectScenery(const WCHAR* name);
    void ChangeScenery(const WCHAR* name);
    void SaveTempSituation();
    void SelectAircraft(const WCHAR* name);
    void SetDayHour(float hour);

    INT m_nMidMap;
    INT m_nWord1;
    INT m_bWorldFlag;
    INT m_bSlew;
    INT m_nWord2;
    INT m_bSimpleRender;
    INT m_bFixedGuides;
    INT m_bCrashDetect;
    INT m_nWord3;
    CWString m_SituationName;
    CWString m_MessageLine;
    DWORD m_MessageExpiry;
    double m_TimeCompression;
    HBRUSH m_hBrush;
    INT m_nRunWord;
    HPEN m_hPen;
    float m_fHour;
    CSoundManager m_Sound;
    CSimView m_View;
    CPanelWindow m_Panel;
    INT m_nSuspendCount;
    INT m_nWord55;
    void* m_pPartFilter;
    WORD m_Pressed[kKeyCodeCount];
    WORD m_Held[kKeyCodeCount];
    CKeyMap* m_pActiveKeyMap;
    CKeyMap* m_pNormalKeyMap;
    CKeyMap* m_pAlternateKeyMap;
    // For each virtual key, the action its key-down set (-1: none), so that
    // its release clears that action even when Back changed the map in
    // between.
    SHORT m_KeyDownAction[kKeyCodeCount];

private:
    void FreeKeyMaps();
};

// The main window's time compression (the world argument is not used).
void SetTimeCompression(CWorld* world, float factor);
float GetTimeCompression(CWorld* world);

// Arms the one-shot crash-reload timer on the window: `ms` later the
// situation "temp" is restored.
void StartReloadTimer(CWindow* window, UINT ms);
// StartReloadTimer (window, 3500).
void ScheduleTempReload(CWindow* window);
// The crash-reload timer's procedure.
void CALLBACK ReloadTempTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
