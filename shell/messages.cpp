/*
 * Puts text in ownerless message boxes, taken from the string table or, when memory has run out,
 * from literals that need no CWString to load.
 */
#include "shell/messages.h"

#include <cstdlib>

#include "core/wstring.h"
#include "platform/msgbox.h"

int ShowMessage(UINT id, UINT type, int)
{
    CWString text;
    text.LoadString(id);
    return MessageBoxW(nullptr, text, u"Aerivo", type);
}

void* AllocOrDie(size_t size)
{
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
