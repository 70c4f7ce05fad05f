// The program's large allocations, its fatal end when memory runs out, the
// trace routine of internal checks and the pointer-slot deleter.
#pragma once

#include <cstddef>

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
