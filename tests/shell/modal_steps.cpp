// The modal-loop driver of the shell tests.
#include "tests/shell/modal_steps.h"

#include "platform/platform.h"
#include "platform/testing.h"

namespace {

// One thread timer walks through a list of steps, one step to a tick, while the code under test
// sits in its modal loops. The list, the position and the timer id are shared by the whole file
// because the timer callback gets no object, so only one ModalSteps may be alive at a time.
constexpr UINT kStepMs = 40;
std::vector<std::function<void()>> g_steps;
size_t g_next = 0;
UINT_PTR g_timer = 0;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer outlives the last step by one tick: with 3 steps, the fourth tick stops it.
    if (g_next >= g_steps.size()) {
        KillTimer(nullptr, g_timer);
        g_timer = 0;
        return;
    }
    // The step may open a modal loop of its own: take it off first.
    std::function<void()> step = g_steps[g_next++];
    step();
}

} // namespace

ModalSteps::ModalSteps(std::vector<std::function<void()>> steps)
{
    g_steps = std::move(steps);
    g_next = 0;
    g_timer = SetTimer(nullptr, 0, kStepMs, RunStep);
}

ModalSteps::~ModalSteps()
{
    // Zero here means RunStep has already stopped the timer.
    if (g_timer)
        KillTimer(nullptr, g_timer);
    g_timer = 0;
    g_steps.clear();
}

size_t ModalSteps::Pending() const
{
    return g_steps.size() - g_next;
}

HWND FrontDialog()
{
    return plat::ForegroundDialog();
}

std::u16string WindowTitle(HWND hwnd)
{
    WCHAR buffer[256] = {};
    GetWindowTextW(hwnd, buffer, 256);
    return buffer;
}

std::u16string ControlText(HWND dialog, int id)
{
    WCHAR buffer[256] = {};
    GetDlgItemTextW(dialog, id, buffer, 256);
    return buffer;
}

void SendCommand(HWND window, UINT id, UINT code)
{
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}
