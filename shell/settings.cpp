// The settings operations of the application object.
#include "shell/application.h"

#include "core/settings_defaults.h"
#include "platform/registry.h"

// The read and write methods below all work on this one key, so OpenSettingsKey has to run before
// them.
HKEY g_hSettingsKey = nullptr;
CWString g_SettingsKeyName;
CApplication* g_pCurrentApp = nullptr;

namespace {

// Room for 127 units and the terminator: 256 bytes.
constexpr int kStringSettingUnits = 128;

// Section and entry form a single value name, not a subkey: MISC and REFRESH give the value
// MISC\REFRESH.
CWString SettingValueName(const WCHAR* section, const WCHAR* entry)
{
    CWString name;
    name.Format(u"%s\\%s", section, entry);
    return name;
}

} // namespace

void CApplication::OpenSettingsKey(const WCHAR* path)
{
    g_SettingsKeyName = path;
    CWString keyName;
    keyName.Format(u"\\Software\\%s", path);
    DWORD disposition = 0;
    // An existing key is opened and an absent one created, so a first start needs no separate
    // step; the disposition that tells the two apart is not used.
    RegCreateKeyExW(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, 0, nullptr, &g_hSettingsKey, &disposition);
}

INT CApplication::ReadSettingInt(const WCHAR* section, const WCHAR* entry, INT defaultValue) const
{
    const CWString name = SettingValueName(section, entry);
    DWORD type = REG_DWORD;
    // Negative numbers survive the unsigned storage: -1 is written as 0xFFFFFFFF and is cast back
    // to -1 on reading.
    DWORD value = static_cast<DWORD>(defaultValue);
    DWORD size = sizeof(value);
    const LONG result =
        RegQueryValueExW(g_hSettingsKey, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    // A value of another type or size counts as absent. The default is returned from the
    // parameter, since the call may have written to the local value.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
        return defaultValue;
    return static_cast<INT>(value);
}

CWString CApplication::ReadSettingString(const WCHAR* section, const WCHAR* entry, const WCHAR* defaultValue) const
{
    const CWString name = SettingValueName(section, entry);
    WCHAR buffer[kStringSettingUnits];
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    const LONG result =
        RegQueryValueExW(g_hSettingsKey, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    // A text larger than the buffer makes the query fail, so the caller gets the default and not a
    // shortened text. A null default becomes an empty string.
    if (result != ERROR_SUCCESS || type != REG_SZ || size > sizeof(buffer))
        return CWString(defaultValue ? defaultValue : u"");

    // The stored text need not carry its terminator; one that fills the
    // whole buffer without one does not fit.
    const DWORD units = size / sizeof(WCHAR);
    // The scan stops at the first zero or at the end of the data, so buffer contents past what was
    // read are never looked at.
    DWORD length = 0;
    while (length < units && buffer[length] != 0)
        ++length;
    if (length == kStringSettingUnits)
        return CWString(defaultValue ? defaultValue : u"");
    // Here length is at most 127, so the terminator lands inside the buffer.
    buffer[length] = 0;
    return CWString(buffer);
}

BOOL CApplication::WriteSettingInt(const WCHAR* section, const WCHAR* entry, INT value) const
{
    const CWString name = SettingValueName(section, entry);
    const DWORD data = static_cast<DWORD>(value);
    const LONG result =
        RegSetValueExW(g_hSettingsKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    return result == ERROR_SUCCESS ? 1 : 0;
}

BOOL CApplication::WriteSettingString(const WCHAR* section, const WCHAR* entry, const WCHAR* text) const
{
    const CWString name = SettingValueName(section, entry);
    // A null text is stored as an empty string.
    const CWString value(text ? text : u"");
    // The size is in bytes and includes the terminator: "abc" takes (3 + 1) * 2 = 8.
    // ReadSettingString returns at most 127 units, so a longer text is not read back.
    const DWORD bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(WCHAR));
    const LONG result = RegSetValueExW(g_hSettingsKey, name, 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(value.GetString()), bytes);
    return result == ERROR_SUCCESS ? 1 : 0;
}

// The descriptor overloads take section, entry and default from one object, so a setting's readers
// and writers cannot disagree on its name.
INT CApplication::ReadSettingInt(const CIntSetting& setting) const
{
    return ReadSettingInt(setting.section, setting.entry, setting.defaultValue);
}

CWString CApplication::ReadSettingString(const CStringSetting& setting) const
{
    return ReadSettingString(setting.section, setting.entry, setting.defaultValue);
}

BOOL CApplication::WriteSettingInt(const CIntSetting& setting, INT value) const
{
    return WriteSettingInt(setting.section, setting.entry, value);
}

BOOL CApplication::WriteSettingString(const CStringSetting& setting, const WCHAR* text) const
{
    return WriteSettingString(setting.section, setting.entry, text);
}
