// The window framework: binding, dispatch to the handler slots, the Back
// key, dialogs and their data exchange, the splash's progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/splash.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/testing.h"
#include "shell/splash.h"
#include "tests/shell/shell_fixture.h"
#include "ui/dialog.h"
#include "ui/softkeys.h"

namespace {

// Drives the window classes through real handles and messages and checks what their virtual
// handlers saw. A recording window notes its messages and hot keys before handing them to the base
// class, so the base's own behaviour stays under test. The dialog cases add a template to the
// program's resources, then let a dialog post commands to itself so that its modal loop ends
// without a user. The splash case swaps in an application that counts message pumps, and the last
// case reads back the soft keys of the menu bars.
class CRecordingWindow : public CWindow {
public:
    // Keeps the handle as it stands at this moment, so a test can show that m_hWnd is already set
    // when the hook runs.
    BOOL OnCreateWindow(CWindowCreateRecord record) override
    {
        createRecordWindow = record.window;
        handleAtCreate = m_hWnd;
        return 1;
    }
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base handles it, so the list keeps the order of arrival even when
        // handling one message sends another.
        messages.push_back(message);
        return CWindow::WindowProc(hwnd, message, wParam, lParam);
    }
    void OnHotKey(const CHotKeyMessage& message, UINT key, UINT modifiers) override
    {
        hotKeys.push_back({key, modifiers});
        EXPECT_EQ(message.message, static_cast<UINT>(WM_HOTKEY));
        CWindow::OnHotKey(message, key, modifiers);
    }

    CWindow* createRecordWindow = nullptr;
    HWND handleAtCreate = nullptr;
    std::vector<UINT> messages;
    std::vector<std::pair<UINT, UINT>> hotKeys;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetShell(dir_); }
    TempDir dir_;
};

std::u16string WindowText(HWND hwnd)
{
    // Zeroed, so a failed read gives an empty string; text beyond 255 characters is cut.
    WCHAR buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

} // namespace

TEST_F(WindowTest, CreateBindsTheObjectAndDispatchesToIt)
{
    // On the heap because the test itself deletes it, through a base pointer, further down.
    auto* window = new CRecordingWindow;
    ASSERT_TRUE(window->Create(nullptr, u"Bound", WS_VISIBLE, 0, 0, 100, 80, nullptr, 0));
    EXPECT_TRUE(g_bWndClassRegistered);
    EXPECT_EQ(window->createRecordWindow, window);
    EXPECT_EQ(window->handleAtCreate, window->m_hWnd);
    // The window's extra bytes at offset 0 hold the object's address, which ties a handle back to
    // its object.
    EXPECT_EQ(reinterpret_cast<CWindow*>(GetWindowLongPtrW(window->m_hWnd, 0)), window);
    ASSERT_FALSE(window->messages.empty());
    EXPECT_EQ(window->messages.front(), static_cast<UINT>(WM_CREATE));
    WCHAR className[32] = {};
    GetClassNameW(window->m_hWnd, className, 32);
    EXPECT_EQ(std::u16string(className), u"AfxWndClass");
    RECT rect;
    GetWindowRect(window->m_hWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 100);

    // SendMessageW returns after the message is handled, so it is already the last one recorded.
    SendMessageW(window->m_hWnd, WM_USER + 5, 0, 0);
    EXPECT_EQ(window->messages.back(), static_cast<UINT>(WM_USER + 5));

    // Deleting through the base destroys the window.
    HWND hwnd = window->m_hWnd;
    // Deleting through CWindow* reaches the derived class by the virtual destructor. The handle
    // was copied first, since the object can't be read afterwards.
    CWindow* base = window;
    delete base;
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, DestroyHandleKeepsTheObject)
{
    CRecordingWindow window;
    window.Create(nullptr, u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, 0);
    HWND hwnd = window.m_hWnd;
    window.DestroyHandle();
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    // WM_NCDESTROY is the last message a window gets, so the object stayed bound until the very
    // end of the destruction.
    EXPECT_EQ(window.messages.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowTest, BackReleaseIsForwardedToTheFocusedControl)
{
    CRecordingWindow window;
    window.Create(nullptr, u"", WS_VISIBLE, 0, 0, 176, 180, nullptr, 0);
    HWND edit = CreateWindowExW(0, WC_EDITW, u"ab", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, window.m_hWnd,
                                reinterpret_cast<HMENU>(7), g_hInstance, nullptr);
    ASSERT_NE(edit, nullptr);
    // The forwarding goes to whichever control has the focus, so the edit must have it before the
    // keys are sent.
    SetFocus(edit);

    // A WM_HOTKEY carries the modifiers in the low word of lParam and the key in the high word. A
    // press has 0 in the low word, a release MOD_KEYUP.
    SendMessageW(window.m_hWnd, WM_HOTKEY, 0, MAKELPARAM(0, VK_ESCAPE));
    EXPECT_EQ(WindowText(edit), u"ab") << "a press of Back is not forwarded";
    SendMessageW(window.m_hWnd, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_ESCAPE));
    // The forwarded release acts as a backspace in the edit: "ab" loses its last character.
    EXPECT_EQ(WindowText(edit), u"a");
    SendMessageW(window.m_hWnd, WM_HOTKEY, 0, MAKELPARAM(MOD_KEYUP, VK_F1));
    EXPECT_EQ(WindowText(edit), u"a") << "only Back is forwarded";

    // The handler saw the three messages, including the two that were not forwarded to the edit.
    ASSERT_EQ(window.hotKeys.size(), 3u);
    EXPECT_EQ(window.hotKeys[0], std::make_pair(static_cast<UINT>(VK_ESCAPE), 0u));
    EXPECT_EQ(window.hotKeys[1], std::make_pair(static_cast<UINT>(VK_ESCAPE), static_cast<UINT>(MOD_KEYUP)));
    CWString text;
    GetDlgItemString(window.m_hWnd, 7, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"a");
}

TEST_F(WindowTest, ListBoxTextOfAnItem)
{
    CRecordingWindow window;
    window.Create(nullptr, u"", WS_VISIBLE, 0, 0, 176, 180, nullptr, 0);
    CControlWindow list;
    // The handle is put straight into the wrapper, without Create, as the helper needs just a
    // window object with a valid handle.
    list.m_hWnd = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60, window.m_hWnd,
                                  reinterpret_cast<HMENU>(8), g_hInstance, nullptr);
    ASSERT_NE(list.m_hWnd, nullptr);
    SendMessageW(list.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"CESSNA 150"));
    SendMessageW(list.m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"GLIDER"));
    CWString text;
    // Indices count from 0, so 1 is the second string added. The next call reuses the same
    // CWString and must replace its contents, not append to them.
    GetListBoxText(&list, 1, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"GLIDER");
    GetListBoxText(&list, 0, text);
    EXPECT_EQ(std::u16string(text.GetString()), u"CESSNA 150");
}

namespace {

constexpr UINT kTestDialogId = 9001;
constexpr UINT kEditId = 101;
constexpr UINT kFloatId = 102;
constexpr UINT kCheckId = 103;

const plat::DialogItemTemplate kItems[] = {
    {WC_EDITW, kEditId, WS_VISIBLE | WS_TABSTOP, 5, 5, 90, 12, u"", 0},
    {WC_EDITW, kFloatId, WS_VISIBLE | WS_TABSTOP, 5, 20, 90, 12, u"", 0},
    {WC_BUTTONW, kCheckId, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 35, 90, 12, u"Check", 0},
};
// The last value is the number of entries in kItems and has to change with that array.
const plat::DialogTemplate kTemplate = {0x80c800c0, 109, 80, u"Test", kItems, 3};

// The program's resources with one dialog template more.
class TestBundle {
public:
    // Copies the program's entries and appends the test dialog, so the program's own resources can
    // still be found. The strings are shared by pointer, not copied.
    TestBundle()
    {
        const plat::ResourceBundle& program = g_ProgramResources;
        entries_.assign(program.entries, program.entries + program.entryCount);
        entries_.push_back({nullptr, 5, kTestDialogId, &kTemplate, sizeof(kTemplate)});
        // Taken after the last push_back: growing the vector later could move the entries and
        // leave bundle_ pointing at freed memory.
        bundle_ = {program.strings, program.stringCount, entries_.data(), entries_.size()};
        plat::SetResourceBundle(&bundle_);
    }
    // Withdraws the bundle before the members it points into are destroyed.
    ~TestBundle() { plat::SetResourceBundle(nullptr); }

private:
    std::vector<plat::ResourceEntry> entries_;
    plat::ResourceBundle bundle_;
};

// A dialog that posts itself commands once it is up and exchanges three
// values.
class CTestDialog : public CDialogWindow {
public:
    // The template is looked up by this id, so a TestBundle must be in place while the dialog
    // runs.
    CTestDialog() : CDialogWindow(kTestDialogId, nullptr) {}
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Posted, not sent: the commands wait in the queue until WM_INITDIALOG has been dealt
        // with, so the controls are filled before a command can close the dialog.
        if (message == WM_INITDIALOG) {
            for (WPARAM command : commandsToPost)
                PostMessageW(hwnd, WM_COMMAND, command, 0);
        }
        // Commands, not the controls' notifications.
        if (message == WM_COMMAND && lParam == 0)
            commandsSeen.push_back(LOWORD(wParam));
        return CDialogWindow::WindowProc(hwnd, message, wParam, lParam);
    }
    // Runs in both directions: m_bSave 0 puts values into the controls, 1 reads them back.
    void DoDataExchange(CDialogExchange* exchange) override
    {
        exchanges.push_back(exchange->m_bSave);
        if (!exchange->m_bSave) {
            CWString text = u"Cessna";
            ExchangeText(exchange, kEditId, text);
            ExchangeFloat(exchange, kFloatId, value, nullptr);
            ExchangeCheck(exchange, kCheckId, check);
            // Read from the controls themselves, to catch the formatted text and not the variable
            // behind it.
            shownFloat = WindowTextOf(kFloatId);
            shownText = WindowTextOf(kEditId);
        } else {
            // The values go into separate members that start out empty or 0, so a read that did
            // nothing could not pass for a good one.
            ExchangeText(exchange, kEditId, readText);
            ExchangeFloat(exchange, kFloatId, readValue, nullptr);
            ExchangeCheck(exchange, kCheckId, readCheck);
        }
    }
    void OnOK() override
    {
        // Must come before the base's OnOK, which ends the dialog, because the values are read
        // from its controls. Cancel takes no such step.
        UpdateData(1);
        CDialogWindow::OnOK();
    }
    std::u16string WindowTextOf(int id)
    {
        WCHAR buffer[64] = {};
        GetDlgItemTextW(m_hWnd, id, buffer, 64);
        return buffer;
    }

    std::vector<WPARAM> commandsToPost;
    std::vector<UINT> commandsSeen;
    std::vector<BOOL> exchanges;
    float value = 2.5f;
    INT check = 1;
    std::u16string shownFloat, shownText;
    CWString readText;
    float readValue = 0;
    INT readCheck = 0;
};

} // namespace

TEST_F(WindowTest, DialogRoutesOkCancelAndOtherCommands)
{
    TestBundle bundle;
    struct Case {
        std::vector<WPARAM> commands;
        INT_PTR result;
        std::vector<UINT> seenByWindowProc;
    };
    // IDOK and IDCANCEL are handled before they reach WindowProc, so their lists are empty. 5000
    // does reach it but leaves the dialog open, hence the IDCANCEL after it to end the loop.
    const Case cases[] = {
        {{IDOK}, IDOK, {}},
        {{IDCANCEL}, IDCANCEL, {}},
        {{5000, IDCANCEL}, IDCANCEL, {5000}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case starts with empty records.
        CTestDialog dialog;
        dialog.commandsToPost = c.commands;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.commandsSeen, c.seenByWindowProc);
        EXPECT_EQ(g_hwndDialog, dialog.m_hWnd) << "made full screen";
        ASSERT_FALSE(dialog.exchanges.empty());
        EXPECT_EQ(dialog.exchanges.front(), 0) << "values go into the controls first";
    }
}

TEST_F(WindowTest, DataExchangeMovesValuesBothWays)
{
    TestBundle bundle;
    CTestDialog dialog;
    dialog.commandsToPost = {IDOK};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.shownFloat, u"2.50") << "a null format is %.2f";
    EXPECT_EQ(dialog.shownText, u"Cessna");
    EXPECT_EQ(std::u16string(dialog.readText.GetString()), u"Cessna");
    // An exact comparison works here because 2.5 has an exact binary form and survives the trip
    // through "2.50".
    EXPECT_EQ(dialog.readValue, 2.5f);
    EXPECT_EQ(dialog.readCheck, 1);
    // One fill when the dialog opens, then one save from OnOK.
    EXPECT_EQ(dialog.exchanges, (std::vector<BOOL>{0, 1}));
}

namespace {

class CCountingApplication : public CApplication {
public:
    void PumpMessages() override
    {
        // Counts the call and still pumps, so progress reports behave as they do with the plain
        // application.
        ++pumps;
        CApplication::PumpMessages();
    }
    int pumps = 0;
};

} // namespace

TEST_F(WindowTest, SplashProgressShowsChangesOnlyWhileTheSplashExists)
{
    CCountingApplication app;
    // The global is pointed at a local object, so the old value is kept and put back before that
    // object goes out of scope.
    CApplication* savedApp = g_pApp;
    g_pApp = &app;
    {
        CSplashWindow splash;
        EXPECT_EQ(g_pSplashWindow, &splash);
        splash.Create(nullptr, u"About", WS_VISIBLE, 0, 0, 176, 220, nullptr, 0);
        ASSERT_NE(splash.m_Progress.m_hWnd, nullptr);
        EXPECT_NE(splash.m_hBitmap, nullptr) << "bitmap 130";

        // The fraction is dropped, not rounded: 5.7 is shown as 5. The 5.2 below also becomes 5
        // and therefore counts as no change.
        SetSplashProgress(5.7);
        EXPECT_EQ(splash.m_nProgress, 5);
        EXPECT_EQ(SendMessageW(splash.m_Progress.m_hWnd, PBM_GETPOS, 0, 0), 5);
        EXPECT_EQ(app.pumps, 1);
        SetSplashProgress(5.2);
        EXPECT_EQ(app.pumps, 1) << "the value already shown sends nothing and pumps nothing";
        SetSplashProgress(6.0);
        EXPECT_EQ(app.pumps, 2);

        // Once the splash's window is gone, later reports do nothing.
        HWND progress = splash.m_Progress.m_hWnd;
        splash.DestroyHandle();
        EXPECT_FALSE(IsWindow(progress));
        SetSplashProgress(40.0);
        // The report of 40 came after the window was destroyed, so the value stays at the 6 shown
        // last, although the splash object still exists.
        EXPECT_EQ(splash.m_nProgress, 6);
        EXPECT_EQ(app.pumps, 2);
    }
    // Checked outside the inner block, once the splash's destructor has cleared the global.
    EXPECT_EQ(g_pSplashWindow, nullptr);
    g_pApp = savedApp;
}

TEST_F(WindowTest, MenuBarHelpersFillTheShellRecord)
{
    CRecordingWindow window;
    window.Create(nullptr, u"Bar", WS_VISIBLE, 0, 0, 176, 180, nullptr, 0);
    EXPECT_TRUE(CreateOkCancelMenuBar(&window));
    EXPECT_EQ(g_MenuBarInfo.cbSize, 36u);
    EXPECT_EQ(g_MenuBarInfo.hwndParent, window.m_hWnd);
    EXPECT_EQ(g_MenuBarInfo.nToolBarId, kOkCancelMenuBar);
    EXPECT_EQ(g_MenuBarInfo.hInstRes, g_hInstance);
    EXPECT_NE(g_MenuBarInfo.hwndMB, nullptr);
    // Soft key 0 is the left one and 1 the right one.
    EXPECT_EQ(plat::SoftKeyCaption(0), u"Ok");
    EXPECT_EQ(plat::SoftKeyCaption(1), u"Cancel");

    // With Back overridden the window gets it as WM_HOTKEY, down and up.
    OverrideBackKey(&window);
    plat::PressKey(VK_ESCAPE);
    // Lets the key's messages be delivered before the records are read.
    plat::RunUntilIdle();
    ASSERT_EQ(window.hotKeys.size(), 2u);
    // Masked, so that other modifier bits don't matter to the check.
    EXPECT_EQ(window.hotKeys[0].second & MOD_KEYUP, 0u);
    EXPECT_EQ(window.hotKeys[1].second & MOD_KEYUP, static_cast<UINT>(MOD_KEYUP));

    // The other bars of the program.
    struct Bar {
        UINT id;
        const char16_t* left;
        const char16_t* right;
    };
    const Bar bars[] = {
        {kMainMenuBar, u"Fly", u"Options"}, {kOkViewMenuBar, u"Ok", u"View"}, {kOkMenuBar, u"Ok", u""},
        {kNavMenuBar, u"Nav 1", u"Nav 2"},
    };
    for (const Bar& bar : bars) {
        // A new owner each time round; the previous one is destroyed at the end of its pass, so
        // the captions read belong to the bar just made.
        CRecordingWindow owner;
        owner.Create(nullptr, u"Bar", WS_VISIBLE, 0, 0, 176, 180, nullptr, 0);
        EXPECT_TRUE(CreateMenuBar(&owner, bar.id)) << bar.id;
        EXPECT_EQ(plat::SoftKeyCaption(0), bar.left) << bar.id;
        EXPECT_EQ(plat::SoftKeyCaption(1), bar.right) << bar.id;
    }
}
