// Messages to the user and the program's fatal paths.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Shows the string-table text id in a message box titled "Aerivo" with the
// given box type (16 = hand icon); returns the button pressed. The third
// argument is not used.
int ShowMessage(UINT id, UINT type, int unused);

// malloc for the large buffers of the renderer and the mixer. Running out of
// memory is fatal: a "SIN MEMORIA" box titled "FATAL", then the program ends
// with exit code 0.
void* AllocOrDie(size_t size);
// The fatal end of a failed allocation: the "SIN MEMORIA" box, exit code 0.
[[noreturn]] void DieOutOfMemory();

// Internal checks call this with the source path and line when a run-time
// check fails, and then go on. It does nothing.
void DebugTrace(int, int, const char* sourcePath, int line);

// Deletes the object a pointer slot holds, if any, and clears the slot.
template <class T>
void DeletePointer(T*& slot)
{
    if (slot) {
        delete slot;
        slot = nullptr;
    }
}
