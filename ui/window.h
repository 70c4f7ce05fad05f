// The window framework: every window and dialog of the program is an object
// derived from CWindow, bound to its window handle when the window is
// created. Message handlers are virtual operations; a derived window's
// WindowProc calls the handlers of the messages it handles and then, as a
// rule, DefaultProc with the same message.
#pragma once

#include "core/wstring.h"
#include "platform/types.h"
#include "platform/window.h"

class CWindow;
class CDialogExchange;

// The module instance given to WinMain.
extern HINSTANCE g_hInstance;
// The class "AfxWndClass" has been registered.
extern BOOL g_bWndClassRegistered;

// What CWindow::Create hands to WM_CREATE through the creation parameters:
// the object to bind and its parent's handle.
struct CWindowCreateRecord {
    CWindow* window;
    HWND parent;
};

// The message record handed to OnHotKey.
struct CHotKeyMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CWindow {
public:
    CWindow() : m_hWnd(nullptr) {}
    // Destroys the window when it still exists. Virtual: list windows are
    // deleted through their base.
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Creates the window of this object: a null class name means
    // "AfxWndClass" (registered on first use). Returns 1 when a window was
    // created, else 0.
    virtual BOOL Create(const WCHAR* className, const WCHAR* title, DWORD style, int left, int top,
                        int right, int bottom, CWindow* parent, UINT id);
    // Called when WM_CREATE binds the object, with a copy of the record.
    virtual BOOL OnCreateWindow(CWindowCreateRecord record);
    virtual LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnHScroll();
    virtual int OnCreate(const CREATESTRUCTW* create);
    virtual void OnSize(UINT type, int width, int height);
    virtual void OnDestroy();
    virtual void OnPaint();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnInitMenuPopup(HMENU menu, UINT index, BOOL systemMenu);
    virtual void DoDataExchange(CDialogExchange* exchange);
    // The Back key's release is handed on to the shell's forwarding routine,
    // which gives it to the focused control; anything else does nothing.
    virtual void OnHotKey(const CHotKeyMessage& message, UINT key, UINT modifiers);

    // Destroys the window and clears the handle; the object stays.
    void DestroyHandle();
    // Hands WM_CREATE, WM_DESTROY, WM_PAINT and WM_SIZE to OnCreate,
    // OnDestroy, OnPaint and OnSize, as every window's WindowProc does, and
    // returns 1 when the message was one of them; the WindowProc then calls
    // DefaultProc as for every message.
    BOOL DispatchFrameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Calls DoDataExchange with {this, save}; returns 1.
    BOOL UpdateData(BOOL save);

    // The window procedure of "AfxWndClass": the bound object lives in the
    // window's extra word 0.
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
};

// Holders of one control's handle: a dialog's list box or edit field, the
// splash's progress bar, an up-down control.
class CControlWindow : public CWindow {};
class CProgressControl : public CWindow {};
class CSpinControl : public CWindow {};

// The text of a dialog's control.
void GetDlgItemString(HWND dialog, int id, CWString& text);
// The text of item `index` of a list box.
void GetListBoxText(CControlWindow* list, int index, CWString& text);
