// The application object: one per run, made by WinMain. It owns the
// start-up of the main window and the message loop, and the program's
// settings, which live as flat values under one registry key of the current
// user.
#pragma once

#include "core/wstring.h"
#include "platform/types.h"
#include "platform/window.h"
#include "shell/hosts.h"

class CApplication;
class CMainWindow;
struct CIntSetting;
struct CStringSetting;

// The open key of the settings; none until CApplication::OpenSettingsKey.
extern HKEY g_hSettingsKey;
// The company and product path given to CApplication::OpenSettingsKey.
extern CWString g_SettingsKeyName;
// The application object, set by its constructor; the settings operations
// are called on it.
extern CApplication* g_pCurrentApp;
// The application object made by WinMain.
extern CApplication* g_pApp;

class CApplication {
public:
    CApplication()
    {
        g_pCurrentApp = this;
        g_hSettingsKey = nullptr;
        InstallApplicationHosts();
    }
    // The program never deletes its application object; an object that goes
    // (in tests) no longer answers as the current one.
    virtual ~CApplication()
    {
        if (g_pCurrentApp == this) {
            g_pCurrentApp = nullptr;
            RemoveApplicationHosts();
        }
    }
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Builds and creates the main window, which loads everything and drives
    // the splash's progress bar. Returns 1 (0 would end the program).
    virtual BOOL CreateMainWindow();
    // Returns 1.
    virtual BOOL InitApplication();
    // Destroys the main window's window and deletes the object; returns 0.
    virtual int DestroyMainWindow();
    // A message before it is dispatched; non-zero takes it. Returns 0.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Dispatches every message that waits, then returns (start-up only).
    virtual void PumpMessages();
    // The message loop, until the quit message; returns 0.
    virtual int Run();

    // Opens (or creates) "\Software\" + path under HKEY_CURRENT_USER into
    // g_hSettingsKey. A failure is not reported: every read then yields its
    // default and every write returns 0.
    void OpenSettingsKey(const WCHAR* path);

    // Settings are named section + "\" + entry. A missing value, or one of
    // another type, reads as the default.
    INT ReadSettingInt(const WCHAR* section, const WCHAR* entry, INT defaultValue) const;
    // Strings longer than 127 units do not fit the read buffer and read as
    // the default too.
    CWString ReadSettingString(const WCHAR* section, const WCHAR* entry, const WCHAR* defaultValue) const;
    // Return 1 when stored, 0 on failure.
    BOOL WriteSettingInt(const WCHAR* section, const WCHAR* entry, INT value) const;
    BOOL WriteSettingString(const WCHAR* section, const WCHAR* entry, const WCHAR* text) const;

    // The same with the settings records of settings_defaults.h.
    INT ReadSettingInt(const CIntSetting& setting) const;
    CWString ReadSettingString(const CStringSetting& setting) const;
    BOOL WriteSettingInt(const CIntSetting& setting, INT value) const;
    BOOL WriteSettingString(const CStringSetting& setting, const WCHAR* text) const;

    // The main window; DestroyMainWindow deletes it.
    CMainWindow* m_pMainWindow = nullptr;
    // The show command given to WinMain.
    int m_nShowCommand = 0;
    // The main window again, as CreateMainWindow stored it.
    CMainWindow* m_pMainWnd = nullptr;
};
