/*
 * Runs dialogs and a main window from scripts, with keys and probes delivered by timers while a
 * modal loop is going on. A test schedules its keys and probes first and then calls RunDialog,
 * which blocks. ScriptProc keeps the DialogScript pointer with the window, calls its hooks and, on
 * Ok or Cancel, copies the focus and texts into it before ending the dialog. The message log and
 * the probe table are shared by the whole process, so SetUp empties them for each test.
 */
#include "tests/platform/test_dialog_util.h"

#include <map>

namespace dlgtest {
namespace {

const plat::StringEntry kStrings[] = {
    {5443, u"Ok"}, {5444, u"Cancel"}, {5450, u"Fly"}, {5451, u"Options"},
};

// The first word is the menu's id and the second the number of buttons, followed by seven words
// for each button. A button's last word picks the row of menu 5440 that it opens, 0 for Fly and 1
// for Options.
const WORD kBar5439[] = {5440, 2, I_IMAGENONE, 1, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 5450, 0, 0,
                         I_IMAGENONE, 2, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, 5451, 0, 1};
// These buttons open no menu. Their commands 1 and 2 are IDOK and IDCANCEL, which ScriptProc
// answers by ending the dialog.
const WORD kBar5441[] = {0, 2, I_IMAGENONE, 1, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 5443, 0, NOMENU,
                         I_IMAGENONE, 2, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 5444, 0, NOMENU};
const WORD kBarShort[] = {0, 3, I_IMAGENONE, 1, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, 5443, 0, NOMENU};

const plat::MenuTemplateItem kScenery[] = {
    {0, 5513, u"Airports", nullptr, 0},
    {0, 5514, u"Vors", nullptr, 0},
};
const plat::MenuTemplateItem kFly[] = {
    {0, 32787, u"Sel. Scenery", nullptr, 0},
    {0, 5442, u"Sel. Aircraft", nullptr, 0},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_POPUP, 0, u"Scenery", kScenery, 2},
    {0, 5528, u"Avionics", nullptr, 0},
};
const plat::MenuTemplateItem kCompress[] = {
    {0, 32778, u"1/2x", nullptr, 0},
    {0, 32779, u"1x", nullptr, 0},
};
const plat::MenuTemplateItem kOptions[] = {
    {MF_POPUP, 0, u"Compress", kCompress, 2},
    {0, 1013, u"Sound", nullptr, 0},
    {MF_GRAYED, 40001, u"Help", nullptr, 0},
    {0, 1, u"Exit", nullptr, 0},
};
// The last number of each pop-up is the length of the array it points to. The bar refers to these
// rows by position, so their order matters as well.
const plat::MenuTemplateItem kMenuItems[] = {
    {MF_POPUP, 0, u"Fly", kFly, 5},
    {MF_POPUP, 0, u"Options", kOptions, 4},
};
const plat::MenuTemplate kMenu5440 = {kMenuItems, 2};

const plat::ResourceEntry kEntries[] = {
    {nullptr, 10, 5439, kBar5439, sizeof(kBar5439)},
    {nullptr, 10, 5441, kBar5441, sizeof(kBar5441)},
    {nullptr, 10, 9999, kBarShort, sizeof(kBarShort)},
    {nullptr, 4, 5440, &kMenu5440, sizeof(kMenu5440)},
};

std::map<UINT_PTR, std::function<void()>>& Probes() {
    static std::map<UINT_PTR, std::function<void()>> probes;
    return probes;
}

void CALLBACK ProbeTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // Windows timers repeat, so this one is stopped at once to make the probe run a single time.
    KillTimer(nullptr, id);
    auto it = Probes().find(id);
    if (it == Probes().end()) return;
    // The function is moved out and its entry erased before the call, so the probe is free to
    // schedule another one.
    std::function<void()> f = std::move(it->second);
    Probes().erase(it);
    f();
}

LRESULT CALLBACK MainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND || msg == WM_HOTKEY || msg == WM_INITMENUPOPUP || msg == WM_KEYDOWN)
        Log().push_back(Logged{h, msg, wp, lp});
    if (msg == WM_INITMENUPOPUP) {
        // Marks, as the program's main window sets them when a pop-up opens.
        CheckMenuItem(reinterpret_cast<HMENU>(wp), 1013, MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(reinterpret_cast<HMENU>(wp), 32779, MF_BYCOMMAND | MF_CHECKED);
    }
    return DefWindowProcW(h, msg, wp, lp);
}

INT_PTR CALLBACK ScriptProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_INITDIALOG has stored the script, so messages sent earlier find no hooks to
    // call.
    auto* s = reinterpret_cast<DialogScript*>(GetWindowLongPtrW(h, DWL_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(h, DWL_USER, lp);
            s = reinterpret_cast<DialogScript*>(lp);
            if (s->fullScreen) {
                SHINITDLGINFO info{SHIDIM_FLAGS, h, SHIDIF_SIZEDLGFULLSCREEN};
                SHInitDialog(&info);
            }
            if (s->ownBar) {
                SHMENUBARINFO mb{};
                mb.cbSize = 36;
                mb.hwndParent = h;
                mb.nToolBarId = 5441;
                SHCreateMenuBar(&mb);
                // Claims the Back key for this dialog, which then receives it as WM_HOTKEY and
                // passes the release on below.
                SendMessageW(mb.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
            }
            // Runs last, so the hook finds the dialog sized and its bar in place, and may even end
            // the dialog itself.
            if (s->init) s->init(h);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                HWND f = GetFocus();
                // Focus and texts are read before EndDialog because the controls do not outlive
                // the dialog. -1 stands for no focus.
                s->focusId = f ? GetDlgCtrlID(f) : -1;
                s->texts.clear();
                for (const plat::DialogControlView& c : plat::DialogControls(h)) s->texts.emplace_back(c.id, c.text);
                EndDialog(h, LOWORD(wp));
                return TRUE;
            }
            if (s && s->other) s->other(h, msg, wp, lp);
            return TRUE;
        case WM_HSCROLL:
            if (s && s->other) s->other(h, msg, wp, lp);
            return TRUE;
        case WM_HOTKEY:
            // The framework hands the release of Back back to the shell.
            if (HIWORD(lp) == VK_TBACK && (LOWORD(lp) & MOD_KEYUP)) SHSendBackToFocusWindow(msg, wp, lp);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

const plat::ResourceBundle kBundle = {kStrings, sizeof(kStrings) / sizeof(kStrings[0]), kEntries,
                                      sizeof(kEntries) / sizeof(kEntries[0])};

void ShellTest::SetUp() {
    plat::ResetPlatform();
    plat::SetResourceBundle(&kBundle);
    plat::UseScreenMessageBoxes(false);
    plat::ClearRecordedMessageBoxes();
    Log().clear();
    Probes().clear();
}

// The bundle is taken away only after the platform has been reset.
void ShellTest::TearDown() {
    plat::UseScreenMessageBoxes(false);
    plat::ResetPlatform();
    plat::SetResourceBundle(nullptr);
}

// Each key is pressed at its time and released 1 ms later. Three keys from 10 with a step of 10 go
// down at 10, 20 and 30, and the result is 40.
DWORD ScheduleKeys(const std::vector<UINT>& keys, DWORD startMs, DWORD stepMs) {
    DWORD t = startMs;
    for (UINT vk : keys) {
        plat::ScheduleKey(t, vk, true);
        plat::ScheduleKey(t + 1, vk, false);
        t += stepMs;
    }
    return t;
}

void ScheduleProbe(DWORD delayMs, std::function<void()> probe) {
    // With no window the system picks a new timer id. The probe is stored under it in time, since
    // the timer can fire only once messages are dispatched.
    UINT_PTR id = SetTimer(nullptr, 0, delayMs, ProbeTimer);
    Probes()[id] = std::move(probe);
}

// Filled only when the dialog ends through Ok or Cancel. An unknown id gives a visible marker, so
// it differs from an empty text.
std::u16string DialogScript::Text(int id) const {
    for (const auto& [cid, text] : texts)
        if (cid == id) return text;
    return u"<missing>";
}

// The script travels as the init parameter and is used by pointer, so it has to live until this
// call returns.
INT_PTR RunDialog(const plat::DialogTemplate& t, DialogScript* script, HWND owner) {
    return DialogBoxIndirectParamW(nullptr, &t, owner, ScriptProc, reinterpret_cast<LPARAM>(script));
}

std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

HWND MakeMainWindow(const WCHAR* title, UINT barId) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = u"TestMain";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, u"TestMain", title, 0, 0, 0, 176, 180, nullptr, nullptr, nullptr, nullptr);
    // A barId of 0 makes a window without a bar and without a claim on Back.
    if (barId) {
        SHMENUBARINFO mb{};
        mb.cbSize = 36;
        mb.hwndParent = h;
        mb.nToolBarId = barId;
        SHCreateMenuBar(&mb);
        SendMessageW(mb.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, 0x00030003);
    }
    ShowWindow(h, SW_MAXIMIZE);
    UpdateWindow(h);
    return h;
}

std::vector<Logged> LoggedOf(UINT msg) {
    std::vector<Logged> out;
    for (const Logged& l : Log())
        if (l.msg == msg) out.push_back(l);
    return out;
}

}  // namespace dlgtest
