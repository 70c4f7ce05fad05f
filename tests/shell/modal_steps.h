// Drives the modal loops a command opens: steps run one after the other
// from a thread timer, which every modal loop (dialogs, message boxes)
// keeps dispatching, so a test can read and set a dialog's controls and
// press its soft keys from inside DoModal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

class ModalSteps {
public:
    explicit ModalSteps(std::vector<std::function<void()>> steps);
    ~ModalSteps();
    // Steps not run yet.
    size_t Pending() const;
};

// The dialog in front, its title and the captions of its soft keys.
HWND FrontDialog();
std::u16string WindowTitle(HWND hwnd);
std::u16string ControlText(HWND dialog, int id);
// The dialog's WM_COMMAND as its soft key or a control would send it.
void SendCommand(HWND window, UINT id, UINT code = 0);
