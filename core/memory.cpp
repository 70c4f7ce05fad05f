/*
 * Ends the program when malloc fails, so callers of AllocOrDie never receive null.
 */
#include "core/memory.h"

#include <cstdlib>

#include "platform/msgbox.h"

void* AllocOrDie(size_t size)
{
    // For size 0 malloc may return null, which also ends the program.
    void* block = std::malloc(size);
    if (!block)
        DieOutOfMemory();
    return block;
}

void DieOutOfMemory()
{
    MessageBoxW(nullptr, u"SIN MEMORIA", u"FATAL", 0);
    std::exit(0);
}

void DebugTrace(int, int, const char*, int)
{
}
