// Message boxes, recorded and answered; see msgbox.h.
#include "platform/msgbox.h"

#include <cstdio>

#include "platform/utf8.h"

namespace {

std::vector<plat::RecordedMessageBox>& Recorded() {
    static std::vector<plat::RecordedMessageBox> boxes;
    return boxes;
}

plat::MessageBoxHandler& Handler() {
    static plat::MessageBoxHandler handler;
    return handler;
}

int Show(HWND owner, std::u16string text, std::u16string title, UINT type) {
    std::fprintf(stderr, "[message box] %s: %s\n", plat::Utf16ToUtf8(title).c_str(),
                 plat::Utf16ToUtf8(text).c_str());
    // Recorded before it is shown, so that a test sees a box that is still
    // open; the answer is filled in when it closes.
    Recorded().push_back(plat::RecordedMessageBox{text, title, type, 0});
    const size_t index = Recorded().size() - 1;
    int answer = Handler() ? Handler()(owner, text, title, type) : plat::DefaultMessageBoxButton(type);
    // A handler may have cleared the list meanwhile.
    if (index < Recorded().size()) Recorded()[index].answer = answer;
    return answer;
}

}  // namespace

namespace plat {

const std::vector<RecordedMessageBox>& RecordedMessageBoxes() {
    return Recorded();
}

void ClearRecordedMessageBoxes() {
    Recorded().clear();
}

std::vector<int> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int DefaultMessageBoxButton(UINT type) {
    std::vector<int> buttons = MessageBoxButtons(type);
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    Handler() = std::move(handler);
}

}  // namespace plat

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR title, UINT type) {
    return Show(owner, text ? text : u"", title ? title : u"", type);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR title, UINT type) {
    return Show(owner, plat::Utf8ToUtf16(text ? text : ""), plat::Utf8ToUtf16(title ? title : ""), type);
}
