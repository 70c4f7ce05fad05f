// The main window's keys: the key maps, the pressed and held flags of each
// action, and the Back key that switches to the alternate map while held.
#include "shell/main_window.h"

#include "shell/keymap.h"
#include "ui/softkeys.h"

namespace {

struct PhoneKey {
    int key;
    SHORT normal;
    SHORT alternate;
};

// The phone's keys: the digits, star (119) and pound (120).
constexpr PhoneKey kPhoneKeys[] = {
    {'0', 83, 83},  {'1', 109, 109}, {'2', 86, 86}, {'3', 36, 36}, {'4', 107, 107}, {'5', 70, 106},
    {'6', 35, 35},  {'7', 69, 82},   {'8', 85, 85}, {'9', 71, 71}, {119, 90, 66},   {120, 67, 77},
};

bool IsActionCode(int code)
{
    return code >= 0 && code < kKeyCodeCount;
}

} // namespace

void CMainWindow::CreateKeyMaps()
{
    FreeKeyMaps();
    m_pNormalKeyMap = new CKeyMap;
    m_pActiveKeyMap = m_pNormalKeyMap;
    for (const PhoneKey& key : kPhoneKeys)
        m_pNormalKeyMap->m_Table[key.key] = key.normal;
    m_pAlternateKeyMap = new CKeyMap;
    for (const PhoneKey& key : kPhoneKeys)
        m_pAlternateKeyMap->m_Table[key.key] = key.alternate;
    for (int i = 0; i < kKeyCodeCount; ++i) {
        m_Pressed[i] = 0;
        m_Held[i] = 0;
        m_KeyDownAction[i] = -1;
    }
}

void CMainWindow::LatchKeys()
{
    for (int i = 0; i < kKeyCodeCount; ++i)
        m_Pressed[i] = m_Held[i];
}

void CMainWindow::OnKeyDown(UINT key, UINT, UINT)
{
    if (!m_pActiveKeyMap)
        return;
    const int code = m_pActiveKeyMap->Translate(static_cast<int>(key));
    if (!IsActionCode(code))
        return;
    m_Pressed[code] = 1;
    m_Held[code] = 1;
    m_KeyDownAction[key] = static_cast<SHORT>(code);
}

void CMainWindow::OnKeyUp(UINT key, UINT, UINT)
{
    if (!m_pActiveKeyMap || key >= static_cast<UINT>(kKeyCodeCount))
        return;
    // The action the key's press set, even when the map changed since.
    int code = m_KeyDownAction[key];
    if (code < 0)
        code = m_pActiveKeyMap->Translate(static_cast<int>(key));
    m_KeyDownAction[key] = -1;
    if (IsActionCode(code))
        m_Held[code] = 0;
}

void CMainWindow::OnHotKey(const CHotKeyMessage&, UINT key, UINT modifiers)
{
    if (key != VK_ESCAPE)
        return;
    if (modifiers & kHotKeyUpFlag) {
        m_pActiveKeyMap = m_pNormalKeyMap;
        m_Pressed[kBackHeldAction] = 0;
        m_Held[kBackHeldAction] = 0;
    } else {
        m_pActiveKeyMap = m_pAlternateKeyMap;
        m_Pressed[kBackHeldAction] = 1;
        m_Held[kBackHeldAction] = 1;
    }
}
