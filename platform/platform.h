// The umbrella header of the platform layer: everything the system calls of
// the phone's operating system. Each part lives in its own header below.
#pragma once

#include "platform/types.h"
#include "platform/wstr.h"
#include "platform/codepage.h"
#include "platform/rand.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/msgbox.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/shell.h"
