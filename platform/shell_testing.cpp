// The shell's test API: dialog controls and the dialog in front.
#include "platform/shell_testing.h"

#include "platform/dialog.h"
#include "platform/window.h"

namespace plat {

// Gives tests a snapshot of a dialog's controls, in the order the dialog keeps, and the dialog in
// front if there is one.
std::vector<DialogControlView> DialogControls(HWND dialog) {
    std::vector<DialogControlView> out;
    const std::vector<HWND>* order = DialogControlOrder(dialog);
    if (!order) return out;
    for (HWND c : *order) {
        // The order may still list controls that have been destroyed.
        if (!IsWindow(c)) continue;
        DialogControlView v;
        v.hwnd = c;
        v.id = GetDlgCtrlID(c);
        WCHAR cls[64];
        GetClassNameW(c, cls, 64);
        v.className = cls;
        int n = GetWindowTextLengthW(c);
        // One extra place for the terminator; the resize then cuts the text to the length really
        // copied.
        std::u16string text(static_cast<size_t>(n) + 1, u'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(c, text.data(), n + 1)));
        v.text = text;
        v.style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
        out.push_back(v);
    }
    return out;
}

HWND ForegroundDialog() {
    HWND f = GetForegroundWindow();
    return IsDialogWindow(f) ? f : nullptr;
}

}  // namespace plat
