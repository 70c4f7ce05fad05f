// CDialogWindow and the data-exchange routines.
#include "ui/dialog.h"

#include "platform/resources.h"
#include "platform/wstr.h"
#include "ui/softkeys.h"
#include "ui/ui_platform.h"

namespace {

constexpr int kExchangeTextUnits = 256;

// Null until WM_INITDIALOG has stored the object in the user word, so callers must test the
// result.
CDialogWindow* BoundDialog(HWND hwnd)
{
    return reinterpret_cast<CDialogWindow*>(GetWindowLongPtrW(hwnd, DWL_USER));
}

} // namespace

LRESULT CDialogWindow::DefaultProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// Reads nothing back from the controls; a subclass that wants the edited values has to run the
// saving exchange first, while the controls still exist.
void CDialogWindow::OnOK()
{
    EndDialog(IDOK);
}

void CDialogWindow::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialogWindow::EndDialog(INT result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialogWindow::OnInitDialog()
{
    // Works on m_hWnd, so the object must already be bound to its window.
    InitDialogFullScreen(this);
    return 1;
}

INT_PTR CDialogWindow::DoModal()
{
    HRSRC resource = FindResourceW(g_hInstance, MAKEINTRESOURCEW(m_nTemplateId), RT_DIALOG);
    HGLOBAL loaded = resource ? LoadResource(g_hInstance, resource) : nullptr;
    const void* dialogTemplate = loaded ? LockResource(loaded) : nullptr;
    // The object travels as the init parameter and comes back as lParam of WM_INITDIALOG; it must
    // outlive this call.
    return DialogBoxIndirectParamW(g_hInstance, static_cast<LPCDLGTEMPLATEW>(dialogTemplate),
                                   m_pOwner ? m_pOwner->m_hWnd : nullptr, StaticDlgProc,
                                   reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialogWindow::StaticDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        CDialogWindow* dialog = reinterpret_cast<CDialogWindow*>(lParam);
        if (!dialog)
            return 0;
        // Bind both ways before anything else: the steps below reach the window through m_hWnd,
        // and later messages find the object through the user word.
        SetWindowLongPtrW(hwnd, DWL_USER, lParam);
        dialog->m_hWnd = hwnd;
        dialog->OnInitDialog();
        dialog->UpdateData(0);
        // Goes to the bar last recorded in g_MenuBarInfo, so it follows OnInitDialog, where a
        // subclass may create its own.
        OverrideBackKey(dialog);
        return dialog->WindowProc(hwnd, message, wParam, lParam);
    }
    CDialogWindow* dialog = BoundDialog(hwnd);
    // Messages sent ahead of WM_INITDIALOG, such as WM_SETFONT, end here.
    if (!dialog)
        return 0;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        dialog->OnOK();
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        dialog->OnCancel();
        return 0;
    }
    if (message == WM_HOTKEY) {
        const CHotKeyMessage record{nullptr, WM_HOTKEY, wParam, lParam};
        // The high word of lParam is the virtual key, the low word its modifiers.
        dialog->OnHotKey(record, HIWORD(lParam), LOWORD(lParam));
        return 0;
    }
    return dialog->WindowProc(hwnd, message, wParam, lParam);
}

void ExchangeText(CDialogExchange* exchange, int id, CWString& value)
{
    HWND dialog = exchange->m_pDialog->m_hWnd;
    if (!exchange->m_bSave) {
        SetDlgItemTextW(dialog, id, value);
        return;
    }
    // The terminator takes one unit, so at most 255 come back and longer text is cut.
    WCHAR buffer[kExchangeTextUnits] = {};
    GetDlgItemTextW(dialog, id, buffer, kExchangeTextUnits);
    buffer[kExchangeTextUnits - 1] = 0;
    value = buffer;
}

void ExchangeFloat(CDialogExchange* exchange, int id, float& value, const WCHAR* format)
{
    if (!format)
        format = u"%.2f";
    if (exchange->m_bSave) {
        CWString text;
        ExchangeText(exchange, id, text);
        // Parsing stops at the first character that doesn't fit: "12.5x" gives 12.5, and text
        // without a number gives 0.
        value = static_cast<float>(wcstod(text, nullptr));
        return;
    }
    CWString text;
    // The format must take exactly one double. Its rounding sticks: 1.239 shows as "1.24" and is
    // saved as 1.24.
    text.Format(format, static_cast<double>(value));
    HWND dialog = exchange->m_pDialog->m_hWnd;
    SetDlgItemTextW(dialog, id, text);
    SendDlgItemMessageW(dialog, id, EM_SETINPUTMODE, 0, EIM_NUMBERS);
}

void ExchangeCheck(CDialogExchange* exchange, int id, INT& value)
{
    HWND dialog = exchange->m_pDialog->m_hWnd;
    if (exchange->m_bSave)
        value = static_cast<INT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
    else
        SendDlgItemMessageW(dialog, id, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
