// Shared pieces of the control classes (controls*.cpp).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"

namespace plat {

// Per-window state of a control, kept by handle (handles are never reused)
// and dropped at WM_NCDESTROY.
template <class T>
class ControlStates {
public:
    T* Get(HWND h) {
        auto it = map_.find(reinterpret_cast<uintptr_t>(h));
        return it == map_.end() ? nullptr : it->second.get();
    }
    T* Make(HWND h) {
        auto& slot = map_[reinterpret_cast<uintptr_t>(h)];
        slot = std::make_unique<T>();
        return slot.get();
    }
    void Drop(HWND h) { map_.erase(reinterpret_cast<uintptr_t>(h)); }

private:
    std::map<uintptr_t, std::unique_ptr<T>> map_;
};

// Sends the parent WM_COMMAND with the control's id and a notification code.
void NotifyParent(HWND control, WORD code);
// The window's own text (through WM_GETTEXT).
std::u16string WindowText(HWND hwnd);
// Paints the control's background white and returns the DC of BeginPaint.
void FillWhite(HDC dc, const RECT& r);
void FrameRect1(HDC dc, const RECT& r, COLORREF color);

// The number of items of a list box.
int ListBoxItemCount(HWND list);

LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);

// Colours of the controls.
constexpr COLORREF kFocusColor = RGB(0, 64, 160);
constexpr COLORREF kFrameColor = RGB(96, 96, 96);

}  // namespace plat
