// The parts of the phone's user interface that the shell code calls:
// controls, dialogs, menus, message boxes and the Smartphone shell.
#pragma once

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/types.h"
#include "platform/window.h"
